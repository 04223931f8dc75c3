// The cases of ZADCine that the package case runner runs in every
// configuration (packages/package_cases.cc).
#pragma once

#include "host/case_runner.h"

// Runs them against the libraries in `folder`.
void RunZADCineCases(const char* folder, engine_host::CaseCounts& counts);
