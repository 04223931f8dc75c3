/*
 * Builds and runs a Win32 window from a FormDesign whose sizes are in twips. Open creates the
 * top-level window and one child control per design row, places and fonts them for the window's
 * DPI, sizes the window, calls OnLoad, centres it and shows it. Each control's id is
 * kFirstControlId plus its row, so controls_, shown_lists_ and form_.controls share one index.
 * ShowModal runs its own message loop until Close clears open_, and HandleMessage with OnCommand
 * turns messages into calls such as OnClick, OnListSelect and OnDrawPicture by control name.
 */
#include "ui/win32/form_window.h"

#include <algorithm>

#include "ui/win32/dpi.h"

namespace ui::win32 {
namespace {

constexpr wchar_t kPasswordCharacter = L'\x2022';  // "•"

// The height comes from kFontHundredthsOfPoint at `dpi`; the std::string copy gives CreateFontA
// the terminated name that a string_view need not hold.
Font MakeFont(std::string_view face, int weight, int dpi) {
  std::string name(face);
  return Font(CreateFontA(FontHeightPixels(kFontHundredthsOfPoint, dpi), 0, 0, 0, weight, FALSE,
                          FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, name.c_str()));
}

struct ControlClass {
  const char* name;
  DWORD style;
  DWORD ex_style;
};

ControlClass ClassOf(const ControlDesign& design) {
  using enum ControlKind;
  // kDefaultAndCancel buttons get the default border too, since OnCommand lets both Enter and Esc
  // press them.
  bool is_default =
      design.role == ButtonRole::kDefault || design.role == ButtonRole::kDefaultAndCancel;
  switch (design.kind) {
    case kLabel:
      return {"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case kCentredLabel:
      return {"STATIC", SS_CENTER | SS_NOPREFIX, 0};
    case kTextBox:
      return {"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case kButton:
      return {"BUTTON",
              static_cast<DWORD>(is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, 0};
    case kCheckBox:
      return {"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case kOptionButton:
      // Not automatic: the dialog's model decides which one is selected.
      return {"BUTTON", BS_RADIOBUTTON | WS_TABSTOP, 0};
    case kFileList:
      // LBS_NOINTEGRALHEIGHT keeps the list at its designed height rather than whole rows;
      // LBS_NOTIFY makes it send the selection and double-click notices that OnCommand reads.
      return {"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
              WS_EX_CLIENTEDGE};
    case kFrame:
      return {"BUTTON", BS_GROUPBOX, 0};
    case kPicture:
      // SS_OWNERDRAW makes the parent receive WM_DRAWITEM, which HandleMessage passes to
      // OnDrawPicture.
      return {"STATIC", SS_OWNERDRAW, 0};
  }
  return {"STATIC", 0, 0};
}

// Each new control goes below those made before it, and Tab walks them from
// the top: the controls come in tab order, then frames and pictures, which so
// lie below the controls they hold and never catch their clicks.
std::vector<size_t> CreationOrder(const FormDesign& form) {
  std::vector<size_t> order(form.controls.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The key is (0, or 1 for frames and pictures, then tab_index); e.g. a frame with tab_index 0
  // sorts after a button with tab_index 5, as (1,0) > (0,5).
  auto rank = [&](size_t row) {
    const ControlDesign& design = form.controls[row];
    bool behind = design.kind == ControlKind::kFrame || design.kind == ControlKind::kPicture;
    return std::pair(behind ? 1 : 0, design.tab_index);
  };
  // stable_sort keeps the design order among rows with equal keys.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return rank(a) < rank(b); });
  return order;
}

}  // namespace

FormWindow::FormWindow(const FormDesign& form)
    : form_(form), controls_(form.controls.size()), shown_lists_(form.controls.size()) {}

bool FormWindow::Open(HWND owner) {
  std::string window_class(form_.window_class), caption(form_.caption);
  if (!CreateTopLevel(window_class.c_str(), caption.c_str(), Style(), ExStyle(), owner)) {
    return false;
  }
  // dpi_ must be known before Layout and the size below, which convert twips with it.
  dpi_ = DpiOfWindow(hwnd());
  CreateControls();
  Layout();
  // The design's client area, converted at dpi_, gives OuterSize the window size for these styles;
  // SetWindowPos applies it and leaves the position as created.
  Size outer = OuterSize(TwipsToPixels(form_.client_twips, dpi_), Style(), ExStyle(), dpi_);
  SetWindowPos(hwnd(), nullptr, 0, 0, outer.width, outer.height, SWP_NOMOVE | SWP_NOZORDER);
  // Centre measures the window after OnLoad, so any size set there is the one centred.
  OnLoad();
  Centre();
  open_ = true;
  ShowWindow(hwnd(), SW_SHOW);
  // The first tab stop is the lowest tab_index control, as CreationOrder created it first.
  if (HWND first = GetNextDlgTabItem(hwnd(), nullptr, FALSE)) SetFocus(first);
  return true;
}

bool FormWindow::ShowModal(HWND owner) {
  // The owner takes no input while this window is up, as a modal window needs.
  if (owner != nullptr) EnableWindow(owner, FALSE);
  bool opened = Open(owner);
  if (opened) {
    MSG message;
    while (open_) {
      // GetMessageA gives 0 on WM_QUIT and -1 on an error; either ends this loop.
      if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
        PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop
        break;
      }
      // IsDialogMessageA handles Tab, arrow keys, Enter and Esc for the controls; only other
      // messages are translated and dispatched.
      if (!IsDialogMessageA(hwnd(), &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
  }
  // The owner is enabled before this window goes, so that it gets the activation.
  if (owner != nullptr) EnableWindow(owner, TRUE);
  // hwnd() is null when Open failed before the window existed.
  if (hwnd() != nullptr) DestroyWindow(hwnd());
  return opened;
}

// Only clears the flag; ShowModal's loop sees it after the current message and then destroys the
// window.
void FormWindow::Close() { open_ = false; }

HWND FormWindow::Control(std::string_view name) const {
  return controls_[static_cast<size_t>(form_.IdOf(name) - kFirstControlId)];
}

std::string FormWindow::Text(std::string_view name) const {
  HWND control = Control(name);
  // Room for the text and its terminator; the resize keeps what GetWindowTextA copied, e.g. length
  // 5 gives a 6-byte buffer cut back to 5.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(
      static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void FormWindow::SetText(std::string_view name, std::string_view text) {
  // Writing only on a change spares edit controls an EN_CHANGE for an equal text.
  if (Text(name) != text) SetWindowTextA(Control(name), std::string(text).c_str());
}

bool FormWindow::Ticked(std::string_view name) const {
  return SendMessageA(Control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void FormWindow::SetTicked(std::string_view name, bool ticked) {
  SendMessageA(Control(name), BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void FormWindow::Enable(std::string_view name, bool enabled) {
  EnableWindow(Control(name), enabled ? TRUE : FALSE);
}

void FormWindow::ShowList(std::string_view name, const std::vector<std::string>& names,
                          int selected) {
  size_t row = static_cast<size_t>(form_.IdOf(name) - kFirstControlId);
  HWND list = controls_[row];
  // Refilling only when the names differ from those last shown keeps the list's scroll position
  // across equal updates; the selection below is set every time.
  if (shown_lists_[row] != names) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : names) {
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    shown_lists_[row] = names;
  }
  // A `selected` of -1 clears the selection.
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void FormWindow::Centre() {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  // Centres on the whole area of the monitor nearest the window, or the primary one when the
  // window is on none.
  GetMonitorInfoA(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT window;
  GetWindowRect(hwnd(), &window);
  const RECT& screen = monitor.rcMonitor;
  Rect centred =
      Centred({screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top},
              {window.right - window.left, window.bottom - window.top});
  SetWindowPos(hwnd(), nullptr, centred.left, centred.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void FormWindow::SetOuterHeight(int twips) {
  RECT window;
  GetWindowRect(hwnd(), &window);
  // Only the height changes, converted at the current DPI; width and position stay.
  SetWindowPos(hwnd(), nullptr, 0, 0, window.right - window.left, TwipsToPixels(twips, dpi_),
               SWP_NOMOVE | SWP_NOZORDER);
}

const ControlDesign* FormWindow::DesignOf(int id) const {
  int row = id - kFirstControlId;
  // Ids outside the design's rows give null, so callers may pass any id a message carries.
  if (row < 0 || row >= static_cast<int>(form_.controls.size())) return nullptr;
  return &form_.controls[static_cast<size_t>(row)];
}

std::string_view FormWindow::NameOf(int id) const {
  const ControlDesign* design = DesignOf(id);
  return design != nullptr ? design->name : std::string_view();
}

// The first control whose role is either one; empty when there is none.
std::string_view FormWindow::NameOfRole(ButtonRole a, ButtonRole b) const {
  for (const ControlDesign& design : form_.controls) {
    if (design.role == a || design.role == b) return design.name;
  }
  return {};
}

void FormWindow::CreateControls() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // Creation follows CreationOrder, but the id and the controls_ slot use the design row, so ids
  // stay tied to the design whatever the order.
  for (size_t row : CreationOrder(form_)) {
    const ControlDesign& design = form_.controls[row];
    ControlClass control_class = ClassOf(design);
    DWORD style = WS_CHILD | WS_VISIBLE | control_class.style;
    auto* id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + row));
    std::string caption(design.caption);
    // Only text boxes ask InputOf for their options; other kinds take the defaults.
    TextBoxInput input =
        design.kind == ControlKind::kTextBox ? InputOf(design.name) : TextBoxInput{};
    if (input.locked) style |= ES_READONLY;
    if (input.password) {
      // A Unicode control, so that "•" shows whatever the 8-bit code page.
      style |= ES_PASSWORD;
      controls_[row] = CreateWindowExW(control_class.ex_style, L"EDIT", L"", style, 0, 0, 0, 0,
                                       hwnd(), id, instance, nullptr);
      SendMessageW(controls_[row], EM_SETPASSWORDCHAR, kPasswordCharacter, 0);
    } else {
      controls_[row] = CreateWindowExA(control_class.ex_style, control_class.name, caption.c_str(),
                                       style, 0, 0, 0, 0, hwnd(), id, instance, nullptr);
    }
    // A limit of 0 leaves the edit control's own default.
    if (input.limit > 0) SendMessageA(controls_[row], EM_LIMITTEXT, input.limit, 0);
  }
}

void FormWindow::Layout() {
  // Each call builds both fonts anew for the current dpi_, replacing those held before.
  window_font_ = MakeFont(kWindowFontFace, FW_NORMAL, dpi_);
  password_font_ = MakeFont(kPasswordFontFace, FW_BOLD, dpi_);
  for (size_t row = 0; row < controls_.size(); ++row) {
    const ControlDesign& design = form_.controls[row];
    Rect at = TwipsToPixels(design.twips, dpi_);
    // SWP_NOZORDER keeps the stacking that CreateControls set up.
    SetWindowPos(controls_[row], nullptr, at.left, at.top, at.width, at.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    bool password = design.kind == ControlKind::kTextBox && InputOf(design.name).password;
    HFONT font = password ? password_font_.Get() : window_font_.Get();
    SendMessageA(controls_[row], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}

void FormWindow::OnCommand(int id, int code) {
  // Enter and Esc arrive as IDOK and IDCANCEL from the dialog manager.
  if (id == IDOK) {
    OnClick(NameOfRole(ButtonRole::kDefault, ButtonRole::kDefaultAndCancel));
    return;
  }
  if (id == IDCANCEL) {
    OnClick(NameOfRole(ButtonRole::kCancel, ButtonRole::kDefaultAndCancel));
    return;
  }
  const ControlDesign* design = DesignOf(id);
  if (design == nullptr) return;
  if (design->kind == ControlKind::kFileList) {
    // LB_GETCURSEL gives -1 with no row selected: a selection change still reports it, a
    // double-click is then ignored.
    int index = static_cast<int>(SendMessageA(Control(design->name), LB_GETCURSEL, 0, 0));
    if (code == LBN_SELCHANGE) OnListSelect(design->name, index);
    if (code == LBN_DBLCLK && index >= 0) OnListDoubleClick(design->name, index);
  } else if (code == BN_CLICKED &&
             (design->kind == ControlKind::kButton || design->kind == ControlKind::kCheckBox ||
              design->kind == ControlKind::kOptionButton)) {
    // Only buttons, check boxes and option buttons reach OnClick, named by their design.
    OnClick(design->name);
  }
}

LRESULT FormWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // The low word is the control id, the high word the notification code.
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case DM_GETDEFID: {
      // Enter presses the focused button, else the form's default button.
      int focus_id = GetDlgCtrlID(GetFocus());
      // The focus may be a window outside this form, whose id would name a wrong row, so only
      // children are looked up.
      const ControlDesign* focused = IsChild(hwnd(), GetFocus()) ? DesignOf(focus_id) : nullptr;
      int id = focused != nullptr && focused->kind == ControlKind::kButton
                   ? focus_id
                   : form_.IdOf(NameOfRole(ButtonRole::kDefault, ButtonRole::kDefaultAndCancel));
      // DC_HASDEFID in the high word tells the dialog manager that the low word is an id.
      return MAKELRESULT(id, DC_HASDEFID);
    }
    case WM_CLOSE:
      // Returning 0 keeps the default handler from destroying the window; OnCloseBox alone decides
      // what the close box does.
      OnCloseBox();
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      OnDrawPicture(NameOf(static_cast<int>(item->CtlID)), item->hDC, item->rcItem);
      return TRUE;
    }
    case WM_ACTIVATE:
      // Keep the focus on its control across message boxes and dialogs.
      if (LOWORD(wparam) == WA_INACTIVE) {
        // Remembers the focused child as the window loses activation.
        if (HWND focus = GetFocus(); focus != nullptr && IsChild(hwnd(), focus)) focus_ = focus;
      } else if (focus_ != nullptr && IsWindow(focus_)) {
        SetFocus(focus_);
        // Returning without the default handler keeps it from moving the focus elsewhere.
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      // The new DPI is in the low word, and lparam points to the place and size Windows suggests
      // for it.
      dpi_ = LOWORD(wparam);
      Layout();
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default:
      break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace ui::win32
