// Rows of the tables that describe a package's binding as the engine finds
// it: its classes and its natives. A package keeps its tables beside its
// tests; the tests and the case runner of every configuration share them.
#pragma once

#include <stdint.h>

namespace engine_host {

struct NativeClassRow {
  const char* native_name;        // "ABloodFlow": its exports' spelling
  const char* script_name;        // "BloodFlow"
  const char* super_script_name;  // "Projector"
  uint32_t class_flags;
  int32_t size;  // registered, and what MyStaticSize returns
};

struct NativeRow {
  const char* script_class;  // "BloodFlow"
  const char* function;      // "GrowBloodFlow"
  const char* export_name;   // "intABloodFlowexecGrowBloodFlow"
  int32_t native_index;      // -1: bound by name
};

}  // namespace engine_host
