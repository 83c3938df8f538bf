#include "app/FormWindow_win32.h"

#include <exception>
#include <string>

namespace {

constexpr wchar_t kClassName[] = L"TForm1";
// Posted before the event loop runs: the show event.
constexpr UINT kMsgShow = WM_APP + 1;

constexpr int kClientWidth = 229;
constexpr int kClientHeight = 62;
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
constexpr DWORD kPanelStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;

// One window class serves the form and its two panels; every window of it
// keeps a pointer to the form's TWin32Window.
ATOM RegisterFormClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  return ::RegisterClassExW(&wc);
}

const wchar_t* Wide(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }

// Offset of the work area from the monitor's corner: the normal position in
// a WINDOWPLACEMENT is given relative to the work area.
POINT WorkAreaOffset(const RECT& r) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (!::GetMonitorInfoW(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi)) return {0, 0};
  return {mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top};
}

void ShowMessage(HWND owner, TFailure failure) {
  const std::u16string text(FailureMessage(failure));
  const std::u16string caption(kFormCaption);
  ::MessageBoxW(owner, Wide(text), Wide(caption), MB_OK | MB_ICONERROR);
}

// The form ends the run itself when one of its steps fails; an error that
// escapes a handler all the same is reported in the same words, and the
// window stays open.
template <class F>
void Deliver(HWND owner, F&& handler) {
  try {
    handler();
  } catch (...) {
    ShowMessage(owner, FailureOf(std::current_exception()));
  }
}

}  // namespace

std::unique_ptr<TWin32Window> TWin32Window::Create(HINSTANCE instance) {
  std::unique_ptr<TWin32Window> w(new TWin32Window(instance));
  if (!w->Build()) return nullptr;
  return w;
}

TWin32Window::TWin32Window(HINSTANCE instance) : instance_(instance) {}

TWin32Window::~TWin32Window() {
  events_ = nullptr;
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);  // not closed: no quit message
}

bool TWin32Window::Build() {
  static const ATOM formClass = RegisterFormClass(instance_, &TWin32Window::WndProc);
  if (formClass == 0) return false;
  brush_.reset(::CreateSolidBrush(kFormColor));
  // Tahoma, 13 pixels of character height, whatever the screen density.
  font_.reset(::CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, L"Tahoma"));

  RECT outer{0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExStyle);
  const std::u16string caption(kFormCaption);
  hwnd_ = ::CreateWindowExW(kFormExStyle, kClassName, Wide(caption), kFormStyle, 50, 50,
                            outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                            instance_, this);
  if (hwnd_ == nullptr) return false;

  // Creation order is tab order: Panel1, then Panel2 with Button1, Button2.
  const HWND panel1 = AddChild(hwnd_, kClassName, L"", kPanelStyle, kIdPanel1, 0, 0, 229, 21);
  const HWND panel2 = AddChild(hwnd_, kClassName, L"", kPanelStyle, kIdPanel2, 0, 21, 229, 41);
  const bool built = panel1 != nullptr && panel2 != nullptr &&
                     AddChild(panel1, L"STATIC", L"LabelM", WS_CHILD | WS_VISIBLE | SS_CENTER,
                              kIdLabelM, 1, 4, 227, 16) != nullptr &&
                     AddChild(panel2, L"BUTTON", L"ＯＫ (&Y)",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kIdButton1, 4,
                              4, 85, 35) != nullptr &&
                     AddChild(panel2, L"BUTTON", L"キャンセル (&N)",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kIdButton2, 100,
                              4, 130, 35) != nullptr;
  if (!built) {
    ::DestroyWindow(hwnd_);
    return false;
  }
  return true;
}

HWND TWin32Window::AddChild(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style,
                            int id, int x, int y, int w, int h) {
  const DWORD ex = cls == kClassName ? WS_EX_CONTROLPARENT : 0;
  const HWND child =
      ::CreateWindowExW(ex, cls, text, style, x, y, w, h, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, this);
  if (child != nullptr)
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  return child;
}

LRESULT CALLBACK TWin32Window::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<TWin32Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(hwnd, msg, wp, lp);
  return self->Handle(hwnd, msg, wp, lp);
}

LRESULT TWin32Window::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const bool isForm = hwnd == hwnd_;
  switch (msg) {
    case kMsgShow:
      Show(static_cast<int>(wp));
      return 0;
    case WM_COMMAND:  // from the buttons through Panel2, or Enter/Escape
      if (HIWORD(wp) == BN_CLICKED) Command(LOWORD(wp));
      return 0;
    case DM_GETDEFID:  // the button that Enter presses
      return isForm ? MAKELRESULT(defaultId_, DC_HASDEFID) : ::DefWindowProcW(hwnd, msg, wp, lp);
    case WM_CLOSE:  // close box, Alt+F4
      Deliver(hwnd_, [this] { Close(); });
      return 0;
    case WM_ERASEBKGND:
      Paint(hwnd, reinterpret_cast<HDC>(wp));
      return 1;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      ::SetBkColor(reinterpret_cast<HDC>(wp), kFormColor);
      return reinterpret_cast<LRESULT>(brush_.get());
    case WM_ACTIVATE:  // keep the focused control across deactivation
      if (LOWORD(wp) == WA_INACTIVE) {
        const HWND f = ::GetFocus();
        if (f != nullptr && ::IsChild(hwnd_, f)) focus_ = f;
      } else {
        ::SetFocus(focus_ != nullptr ? focus_ : Button(kIdButton1));
      }
      return 0;
    case WM_DESTROY:
      if (isForm && closed_) ::PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      if (isForm) hwnd_ = nullptr;
      return ::DefWindowProcW(hwnd, msg, wp, lp);
    default:
      return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
}

// Background colour everywhere; each panel has the one-pixel raised edge
// inside which its label is laid out.
void TWin32Window::Paint(HWND hwnd, HDC dc) const {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  ::FillRect(dc, &r, brush_.get());
  if (hwnd != hwnd_) ::DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
}

void TWin32Window::Command(int id) {
  if (events_ == nullptr) return;
  switch (id) {
    case kIdButton1:
      Deliver(hwnd_, [this] { events_->Button1Click(nullptr); });
      break;
    case kIdButton2:
      Deliver(hwnd_, [this] { events_->Button2Click(nullptr); });
      break;
    default:
      break;
  }
}

// The start-up sequence runs as the window is first shown: it minimises
// and closes the window itself. Should it stop early, the window is shown
// as the host asked, for the user to choose a button.
void TWin32Window::Show(int cmdShow) {
  if (events_ != nullptr) Deliver(hwnd_, [this] { events_->FormShow(nullptr); });
  if (hwnd_ != nullptr && !::IsWindowVisible(hwnd_)) ::ShowWindow(hwnd_, cmdShow);
}

void TWin32Window::Close() {
  if (closed_ || hwnd_ == nullptr || events_ == nullptr) return;
  TCloseAction action = TCloseAction::caHide;
  events_->FormClose(nullptr, action);
  if (action == TCloseAction::caNone) return;
  closed_ = true;
  ::DestroyWindow(hwnd_);  // WM_DESTROY ends the event loop
}

HWND TWin32Window::Button(int id) const { return ::GetDlgItem(::GetDlgItem(hwnd_, kIdPanel2), id); }

// The window comes back to say that the drawing is as it was; the cancel
// button becomes the default, so that Enter, like every other way out,
// leaves the file alone.
void TWin32Window::ShowFailure(TFailure failure) {
  if (hwnd_ == nullptr) return;
  SetLabelText(kFailureLabel);
  ::SendMessageW(Button(kIdButton1), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  ::SendMessageW(Button(kIdButton2), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  defaultId_ = kIdButton2;
  focus_ = Button(kIdButton2);
  ::ShowWindow(hwnd_, SW_RESTORE);
  ShowMessage(hwnd_, failure);
  if (hwnd_ != nullptr) ::SetFocus(focus_);
}

void TWin32Window::Minimize() {
  if (hwnd_ != nullptr) ::ShowWindow(hwnd_, SW_MINIMIZE);
}

void TWin32Window::SetLabelText(std::u16string_view text) {
  if (hwnd_ == nullptr) return;
  const std::u16string s(text);
  ::SetDlgItemTextW(::GetDlgItem(hwnd_, kIdPanel1), kIdLabelM, Wide(s));
}

RECT TWin32Window::NormalRect() const {
  RECT r{};
  if (hwnd_ == nullptr) return r;
  if (!::IsIconic(hwnd_)) {
    ::GetWindowRect(hwnd_, &r);
    return r;
  }
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  ::GetWindowPlacement(hwnd_, &wp);
  r = wp.rcNormalPosition;
  const POINT off = WorkAreaOffset(r);
  ::OffsetRect(&r, off.x, off.y);
  return r;
}

void TWin32Window::MoveTo(int32_t left, int32_t top) {
  if (hwnd_ == nullptr) return;
  if (!::IsIconic(hwnd_)) {
    ::SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  ::GetWindowPlacement(hwnd_, &wp);
  RECT& r = wp.rcNormalPosition;
  RECT screen{left, top, left + (r.right - r.left), top + (r.bottom - r.top)};
  const POINT off = WorkAreaOffset(screen);
  ::OffsetRect(&screen, -off.x, -off.y);
  r = screen;
  wp.flags = 0;
  wp.showCmd = SW_SHOWMINNOACTIVE;
  ::SetWindowPlacement(hwnd_, &wp);
}

int32_t TWin32Window::GetLeft() const { return NormalRect().left; }
int32_t TWin32Window::GetTop() const { return NormalRect().top; }
void TWin32Window::SetLeft(int32_t left) { MoveTo(left, GetTop()); }
void TWin32Window::SetTop(int32_t top) { MoveTo(GetLeft(), top); }

// Keys go through the dialog handling first: Tab, Enter, Escape and the
// accelerators of the buttons.
void TWin32Window::Dispatch(MSG& msg) {
  if (hwnd_ != nullptr && ::IsDialogMessageW(hwnd_, &msg)) return;
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

int TWin32Window::Run(int cmdShow) {
  if (hwnd_ == nullptr) return 0;
  ::PostMessageW(hwnd_, kMsgShow, static_cast<WPARAM>(cmdShow), 0);
  MSG msg{};
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  return 0;
}

void TWin32Window::PumpPending() {
  MSG msg{};
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    Dispatch(msg);
  }
}
