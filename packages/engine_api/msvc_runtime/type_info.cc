// The virtual table of std::type_info, which every type descriptor of the
// module's exception and run-time type information points to. msvcrt.dll
// does not export it; nothing calls through it (type descriptors are static
// and never destroyed), so its one slot, the destructor, does nothing.
namespace {
void TypeInfoDestructor() {}
}  // namespace

extern "C" const void* const TypeInfoVirtualTable[] __asm__("??_7type_info@@6B@") = {
    reinterpret_cast<const void*>(&TypeInfoDestructor)};
