// Form1: ZARNDetect's window, built from its design (form1_design.h). It shows
// the probe's text in lblPopis until the operator presses cmdOk (Enter and
// Esc press it too) or closes the window.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "ui/win32/form_window.h"

namespace zarn_detect {

class Form1 : public ui::win32::FormWindow {
 public:
  // `with_failures`: the taller design, for a text that lists failures.
  Form1(std::string text, bool with_failures);

 protected:
  DWORD Style() const override { return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU; }
  DWORD ExStyle() const override { return 0; }
  void OnLoad() override { SetText("lblPopis", text_); }
  void OnClick(std::string_view name) override;

 private:
  std::string text_;
};

}  // namespace zarn_detect
