// Wine's headers name the standard streams through __acrt_iob_func, which
// only the newer C runtimes export; msvcrt.dll, the runtime of the game's
// machines, has the older _iob table. This gives the former, imported as the
// headers expect, in terms of the latter.
#include <stdio.h>

namespace {
FILE* __cdecl StandardStream(unsigned Index) { return &_iob[Index]; }
}  // namespace

extern "C" FILE* (*const StandardStreamImport)(unsigned)__asm__("__imp____acrt_iob_func") =
    &StandardStream;
