/*
 * Square root and reciprocal square root, both through the C library's sqrtf.
 */
#include "core/math.h"

#include <math.h>

float appSqrt(float Value) { return sqrtf(Value); }

float appRSqrt(float Value) { return 1.0f / sqrtf(Value); }
