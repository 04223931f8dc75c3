// Owners of GDI and USER handles (platform/unique_handle.h): each handle is
// deleted exactly once, when its owner goes or takes another handle (a
// move-assignment deletes the one it replaces).
#pragma once

#include <windows.h>

#include "platform/unique_handle.h"

namespace ui::win32 {

// GDI and USER handles are null when there is none.
template <typename Object>
struct NullableHandleTraits {
  using Handle = Object;
  static constexpr Handle Invalid() { return nullptr; }
  static bool IsValid(Handle handle) { return handle != nullptr; }
};
template <typename Object>
struct GdiObjectTraits : NullableHandleTraits<Object> {
  static void Close(Object object) { DeleteObject(object); }
};
struct IconTraits : NullableHandleTraits<HICON> {
  static void Close(HICON icon) { DestroyIcon(icon); }
};
struct MemoryDcTraits : NullableHandleTraits<HDC> {
  static void Close(HDC dc) { DeleteDC(dc); }
};

using Font = platform::UniqueHandle<GdiObjectTraits<HFONT>>;
using Bitmap = platform::UniqueHandle<GdiObjectTraits<HBITMAP>>;
using Icon = platform::UniqueHandle<IconTraits>;
using MemoryDc = platform::UniqueHandle<MemoryDcTraits>;

// Selects an object into a device context for the owner's lifetime.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selection() { SelectObject(dc_, previous_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace ui::win32
