// package_cases [FOLDER]: loads Zarn and ZADCine through the engine stand-in,
// as the game loads them, and runs their tables of cases; one line a case,
// then "N passed, N failed". FOLDER holds the engine's libraries and the
// packages (the build's bin folder by default). Built in every configuration,
// msvc32 among them, so it needs neither GoogleTest nor the C++ standard
// library.
#include <stdio.h>

#include "zadcine_cases.h"
#include "zarn_cases.h"

int main(int argc, char** argv) {
  const char* folder = argc > 1 ? argv[1] : PACKAGE_FOLDER;
  engine_host::CaseCounts counts;
  RunZarnCases(folder, counts);
  RunZADCineCases(folder, counts);
  printf("%d passed, %d failed\n", static_cast<int>(counts.passed),
         static_cast<int>(counts.failed));
  return counts.failed == 0 ? 0 : 1;
}
