// ExportedMembers: the copy constructor and the assignment of a native class
// of a loaded package, found among the package's exports by their C++ symbol
// names and called as a package that derives from the class calls them. A
// test copies package objects through them without linking the package.
//
// Symbol names and pointers to members follow the C++ ABI the host is built
// with: Microsoft's (clang-cl, msvc32) or the Itanium one of GCC on Linux and
// MinGW. The members are called through pointers to members, so that the
// compiler passes the object as each target's members take it (in a register
// on i686 Windows, as the first argument elsewhere).
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "core/core.h"
#include "host/package_host.h"

namespace engine_host {

#ifdef _MSC_VER
// Public __thiscall members of a class C: "??0C@@QAE@ABV0@@Z" (copy
// constructor), "??4C@@QAEAAV0@ABV0@@Z" (operator=).
inline FString CopyConstructorSymbol(const char* class_name) {
  return FString("??0") + class_name + "@@QAE@ABV0@@Z";
}
inline FString AssignmentSymbol(const char* class_name) {
  return FString("??4") + class_name + "@@QAEAAV0@ABV0@@Z";
}
#else
// The symbol name of a member of a class: Member is the mangled rest after
// the class name, such as "C1ERKS_" (copy constructor), "aSERKS_" (operator=)
// or "12MyStaticSizeEv".
inline FString MemberSymbol(const char* class_name, const char* member) {
  char length[16];
  snprintf(length, sizeof(length), "%u", static_cast<unsigned>(strlen(class_name)));
  return FString("_ZN") + length + class_name + member;
}
inline FString CopyConstructorSymbol(const char* class_name) {
  return MemberSymbol(class_name, "C1ERKS_");
}
inline FString AssignmentSymbol(const char* class_name) {
  return MemberSymbol(class_name, "aSERKS_");
}

// How the symbol names spell size_t, for the allocation operators.
template <typename T>
struct SizeCode;
template <>
struct SizeCode<unsigned int> {
  static constexpr const char* kCode = "j";
};
template <>
struct SizeCode<unsigned long> {
  static constexpr const char* kCode = "m";
};
template <>
struct SizeCode<unsigned long long> {
  static constexpr const char* kCode = "y";
};
inline const char* SizeTypeCode() { return SizeCode<size_t>::kCode; }
#endif

// The pointer to member for the non-virtual member function at `address`
// (an export found by its symbol), such as void (AClass::*)(char*).
template <typename Member>
Member MemberAt(void* address) {
#ifdef _MSC_VER
  // A class of single inheritance: the function's address alone.
  struct {
    uintptr_t function;
  } parts{reinterpret_cast<uintptr_t>(address)};
#else
  // The function's address and no adjustment of the object's address.
  struct {
    uintptr_t function;
    ptrdiff_t adjustment;
  } parts{reinterpret_cast<uintptr_t>(address), 0};
#endif
  static_assert(sizeof(Member) == sizeof(parts));
  Member member;
  memcpy(&member, &parts, sizeof(member));
  return member;
}

class ExportedMembers {
 public:
  // REQUIRES: the package is loaded and outlives this object.
  ExportedMembers(const PackageHost& host, const char* package, const char* class_name)
      : copy_(host.Symbol(package, *CopyConstructorSymbol(class_name))),
        assign_(host.Symbol(package, *AssignmentSymbol(class_name))) {}

  bool found() const { return copy_ && assign_; }

  // Runs the copy constructor at Memory, which the engine allocated for
  // Source's class (StaticAllocateObject), over whatever it holds.
  // REQUIRES: found().
  void CopyConstruct(void* Memory, const UObject& Source) const {
    (static_cast<UObject*>(Memory)->*MemberAt<Copy>(copy_))(Source);
  }
  // REQUIRES: found(); Target and Source are of the class.
  void Assign(UObject& Target, const UObject& Source) const {
    (Target.*MemberAt<Assignment>(assign_))(Source);
  }

 private:
  using Copy = void (UObject::*)(const UObject&);
  using Assignment = UObject& (UObject::*)(const UObject&);

  void* copy_;
  void* assign_;
};

}  // namespace engine_host
