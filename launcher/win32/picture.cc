/*
 * Loads bitmaps and the program icon from the running executable's own resources and draws them
 * scaled into a given rectangle. A resource that fails to load is drawn as nothing.
 */
#include "launcher/win32/picture.h"

#include "launcher/win32/resources.h"
#include "ui/win32/window.h"

namespace hostdeck::win32 {

static_assert(IDI_HOSTDECK == ui::win32::kProgramIconId, "the windows' classes carry this icon");

ui::win32::Bitmap LoadBitmapResource(int id) {
  return ui::win32::Bitmap(static_cast<HBITMAP>(LoadImageA(
      GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

void DrawStretched(HDC dc, const RECT& area, const ui::win32::Bitmap& bitmap) {
  if (!bitmap) return;
  BITMAP info{};
  GetObjectA(bitmap.Get(), sizeof(info), &info);
  ui::win32::MemoryDc source(CreateCompatibleDC(dc));
  ui::win32::Selection selected(source.Get(), bitmap.Get());
  // HALFTONE gives smoother scaling than the default mode, and Windows requires the brush origin
  // to be reset after selecting it.
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source.Get(),
             0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
}

void DrawProgramIcon(HDC dc, const RECT& area) {
  int width = area.right - area.left, height = area.bottom - area.top;
  // Asking for the area's size lets Windows pick the icon image nearest that size.
  ui::win32::Icon icon(static_cast<HICON>(LoadImageA(
      GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_HOSTDECK), IMAGE_ICON, width, height, 0)));
  if (icon) DrawIconEx(dc, area.left, area.top, icon.Get(), width, height, 0, nullptr, DI_NORMAL);
}

}  // namespace hostdeck::win32
