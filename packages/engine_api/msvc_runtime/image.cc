// What every image of this configuration carries that the C runtime's static
// part would supply.
#include <windows.h>

extern "C" {

// The handlers of structured exceptions that the linker collected (/SAFESEH):
// an image without a load configuration naming them counts as having no safe
// handlers, and Windows then refuses to run the C++ exception handling in it.
extern void* __safe_se_handler_table[];
extern unsigned char __safe_se_handler_count;

extern const IMAGE_LOAD_CONFIG_DIRECTORY32 _load_config_used;
const IMAGE_LOAD_CONFIG_DIRECTORY32 _load_config_used = {
    sizeof(IMAGE_LOAD_CONFIG_DIRECTORY32),
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    nullptr,
    0,
    0,
    0,
    0,
    0,
    0,
    nullptr,
    0,
    reinterpret_cast<DWORD>(__safe_se_handler_table),
    reinterpret_cast<DWORD>(&__safe_se_handler_count)};

// Tells the linker that floating point is used; the C runtime defines it.
extern int _fltused;
int _fltused = 0x9875;

}  // extern "C"
