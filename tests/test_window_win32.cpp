// The Win32 window of TForm1: its look as designed, the roles of its
// buttons and keys, and the position it keeps while minimised; then the
// form's sequences run on it.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <linecolor/fields/MyFunc.h>
#include "app/FormWindow_win32.h"
#include "app/Unit1.h"
#include "tests/support/FailingAlloc.h"
#include "tests/support/RunProgram_win32.h"
#include "tests/support/Support.h"

// The form's start-up sequence on its own, without the close it ends with.
struct TForm1Probe {
  static void StartUp(TForm1& f) { f.StartUp(); }
};

namespace {

using namespace std::string_view_literals;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

std::wstring Text(HWND h) {
  wchar_t buf[256] = {};
  ::GetWindowTextW(h, buf, 256);
  return buf;
}

std::wstring ClassOf(HWND h) {
  wchar_t buf[64] = {};
  ::GetClassNameW(h, buf, 64);
  return buf;
}

// Rectangle of a child in its parent's client coordinates.
RECT InParent(HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Records the events; closes nothing.
struct Recorder final : TFormEvents {
  std::vector<std::string> events;
  void FormShow(TObject*) override { events.push_back("show"); }
  void FormClose(TObject*, TCloseAction&) override { events.push_back("close"); }
  void Button1Click(TObject*) override { events.push_back("button1"); }
  void Button2Click(TObject*) override { events.push_back("button2"); }
};

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = TWin32Window::Create(::GetModuleHandleW(nullptr));
    ASSERT_NE(window_, nullptr);
    window_->Attach(recorder_);
  }
  HWND Form() const { return window_->Handle(); }
  HWND Panel(int id) const { return ::GetDlgItem(Form(), id); }
  HWND Control(int panel, int id) const { return ::GetDlgItem(Panel(panel), id); }
  HWND Button1() const { return Control(kIdPanel2, kIdButton1); }
  HWND Button2() const { return Control(kIdPanel2, kIdButton2); }
  HWND Label() const { return Control(kIdPanel1, kIdLabelM); }

  std::unique_ptr<TWin32Window> window_;
  Recorder recorder_;
};

TEST_F(Window, CaptionAndClientArea) {
  EXPECT_EQ(Text(Form()), L"Sorvik - 線色変換");
  EXPECT_EQ(ClassOf(Form()), L"TForm1");
  RECT client{};
  ::GetClientRect(Form(), &client);
  EXPECT_EQ(client.right - client.left, 229);
  EXPECT_EQ(client.bottom - client.top, 62);
}

TEST_F(Window, FixedBorderSystemMenuAndMinimiseOnly) {
  const LONG_PTR style = ::GetWindowLongPtrW(Form(), GWL_STYLE);
  const LONG_PTR ex = ::GetWindowLongPtrW(Form(), GWL_EXSTYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);  // not resizable
  EXPECT_FALSE(style & WS_CHILD);
  // Its own task-bar button: an unowned application window.
  EXPECT_TRUE(ex & WS_EX_APPWINDOW);
  EXPECT_FALSE(ex & WS_EX_TOOLWINDOW);
  EXPECT_EQ(::GetWindow(Form(), GW_OWNER), nullptr);
  EXPECT_FALSE(::IsWindowVisible(Form()));  // until the event loop shows it
}

TEST_F(Window, ComponentsAsDesigned) {
  struct Row {
    const char* name;
    HWND hwnd;
    HWND parent;
    const wchar_t* cls;
    const wchar_t* text;
    RECT rect;  // left, top, right, bottom in the parent
  };
  const Row rows[] = {
      {"Panel1", Panel(kIdPanel1), Form(), L"TForm1", L"", {0, 0, 229, 21}},
      {"Panel2", Panel(kIdPanel2), Form(), L"TForm1", L"", {0, 21, 229, 62}},
      {"LabelM", Label(), Panel(kIdPanel1), L"Static", L"LabelM", {1, 4, 228, 20}},
      {"Button1", Button1(), Panel(kIdPanel2), L"Button", L"ＯＫ (&Y)", {4, 4, 89, 39}},
      {"Button2", Button2(), Panel(kIdPanel2), L"Button", L"キャンセル (&N)", {100, 4, 230, 39}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NE(r.hwnd, nullptr);
    EXPECT_EQ(::GetParent(r.hwnd), r.parent);
    EXPECT_EQ(_wcsicmp(ClassOf(r.hwnd).c_str(), r.cls), 0) << ClassOf(r.hwnd);
    EXPECT_EQ(Text(r.hwnd), r.text);
    const RECT got = InParent(r.hwnd);
    EXPECT_EQ(got.left, r.rect.left);
    EXPECT_EQ(got.top, r.rect.top);
    EXPECT_EQ(got.right, r.rect.right);
    EXPECT_EQ(got.bottom, r.rect.bottom);
    EXPECT_TRUE(::IsWindowVisible(r.hwnd) || !::IsWindowVisible(Form()));
  }
  EXPECT_EQ(::GetWindowLongPtrW(Label(), GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
}

TEST_F(Window, DefaultAndCancelButtons) {
  const LONG_PTR s1 = ::GetWindowLongPtrW(Button1(), GWL_STYLE);
  const LONG_PTR s2 = ::GetWindowLongPtrW(Button2(), GWL_STYLE);
  EXPECT_EQ(s1 & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(s2 & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(::GetDlgCtrlID(Button1()), IDOK);
  EXPECT_EQ(::GetDlgCtrlID(Button2()), IDCANCEL);
}

// Keys go through the event loop's dialog handling: Enter is the default
// button, Escape the cancel button, the accelerators Y and N their buttons.
TEST_F(Window, KeysAndClicksReachTheButtonHandlers) {
  struct Row {
    const char* name;
    UINT message;
    WPARAM key;
    bool toButton;  // sent to the button itself (a click)
    HWND target;
    const char* expected;
  };
  ::ShowWindow(Form(), SW_SHOWNORMAL);
  ::SetFocus(Button1());
  const Row rows[] = {
      {"Enter", WM_KEYDOWN, VK_RETURN, false, Button1(), "button1"},
      {"Escape", WM_KEYDOWN, VK_ESCAPE, false, Button1(), "button2"},
      {"Alt+Y", WM_SYSCHAR, L'y', false, Button1(), "button1"},
      {"Alt+N", WM_SYSCHAR, L'n', false, Button1(), "button2"},
      {"click Button1", BM_CLICK, 0, true, Button1(), "button1"},
      {"click Button2", BM_CLICK, 0, true, Button2(), "button2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    recorder_.events.clear();
    if (r.toButton) {
      ::SendMessageW(r.target, r.message, r.key, 0);
    } else {
      ::PostMessageW(r.target, r.message, r.key, r.message == WM_SYSCHAR ? 1 << 29 : 1);
    }
    window_->PumpPending();
    EXPECT_EQ(recorder_.events, std::vector<std::string>{r.expected});
  }
}

TEST_F(Window, TabOrderIsButton1ThenButton2) {
  EXPECT_EQ(::GetNextDlgTabItem(Form(), Button1(), FALSE), Button2());
  EXPECT_EQ(::GetNextDlgTabItem(Form(), Button2(), FALSE), Button1());
  EXPECT_EQ(::GetNextDlgTabItem(Form(), Button2(), TRUE), Button1());
  EXPECT_FALSE(::GetWindowLongPtrW(Label(), GWL_STYLE) & WS_TABSTOP);
}

TEST_F(Window, TahomaThirteenPixels) {
  for (HWND h : {Label(), Button1(), Button2()}) {
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW lf{};
    ASSERT_EQ(::GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
    EXPECT_EQ(lf.lfHeight, -13);
  }
}

// The form and both panels paint RGB(192, 220, 192); the label sits on the
// same colour.
TEST_F(Window, BackgroundColour) {
  const HDC screen = ::GetDC(nullptr);
  const HDC dc = ::CreateCompatibleDC(screen);
  const HBITMAP bmp = ::CreateCompatibleBitmap(screen, 240, 80);
  ::ReleaseDC(nullptr, screen);
  const HGDIOBJ old = ::SelectObject(dc, bmp);
  for (HWND h : {Form(), Panel(kIdPanel1), Panel(kIdPanel2)}) {
    ::SetPixel(dc, 10, 10, RGB(0, 0, 0));
    ::SendMessageW(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(::GetPixel(dc, 10, 10), RGB(192, 220, 192));
  }
  const auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(Panel(kIdPanel1), WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(Label())));
  LOGBRUSH lb{};
  ASSERT_EQ(::GetObjectW(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(192, 220, 192));
  EXPECT_EQ(::GetBkColor(dc), RGB(192, 220, 192));
  ::SelectObject(dc, old);
  ::DeleteObject(bmp);
  ::DeleteDC(dc);
}

TEST_F(Window, LabelText) {
  window_->SetLabelText(u"");
  EXPECT_EQ(Text(Label()), L"");
  window_->SetLabelText(u"線色");
  EXPECT_EQ(Text(Label()), L"線色");
}

// The position read back is the normal-state position, also while the
// window is minimised, and a position set while minimised is where the
// window comes back.
TEST_F(Window, PositionSurvivesMinimising) {
  struct Row {
    int32_t left, top;
  };
  const Row rows[] = {{50, 50}, {120, 80}, {0, 0}, {-40, 30}, {700, 500}};
  ::ShowWindow(Form(), SW_SHOWNORMAL);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top));
    ::ShowWindow(Form(), SW_RESTORE);
    window_->SetLeft(r.left);
    window_->SetTop(r.top);
    EXPECT_EQ(window_->GetLeft(), r.left);
    EXPECT_EQ(window_->GetTop(), r.top);
    window_->Minimize();
    EXPECT_TRUE(::IsIconic(Form()));
    EXPECT_EQ(window_->GetLeft(), r.left);
    EXPECT_EQ(window_->GetTop(), r.top);
    window_->SetLeft(r.left + 7);
    window_->SetTop(r.top + 3);
    EXPECT_TRUE(::IsIconic(Form()));
    EXPECT_EQ(window_->GetLeft(), r.left + 7);
    EXPECT_EQ(window_->GetTop(), r.top + 3);
    ::ShowWindow(Form(), SW_RESTORE);
    RECT w{};
    ::GetWindowRect(Form(), &w);
    EXPECT_EQ(w.left, r.left + 7);
    EXPECT_EQ(w.top, r.top + 3);
  }
}

// A user on another thread: waits for the message box, keeps its text and
// closes it with its OK button, then does what then() says. Only this
// process's windows count: other test programs show the same box on the
// same desktop. Should the form's run not have ended by the time limit,
// the user closes every box and ends the loop until it has, so that the
// test fails rather than hangs (a modal box would swallow one quit message).
class User {
 public:
  explicit User(std::function<void()> then = {})
      : thread_(::GetCurrentThreadId()), worker_([this, then] { Act(then); }) {}
  ~User() { Finish(); }
  // The text the message box showed; empty when none came. Called once the
  // box, or the form's loop, has returned.
  std::wstring BoxText() {
    Finish();
    return boxText_;
  }
  // Whether the run had to be ended for the test.
  bool TimedOut() {
    Finish();
    return timedOut_;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kLimit = std::chrono::seconds(20);

  // A box is shown once its caption and text are in.
  static std::vector<HWND> Boxes() {
    std::vector<HWND> boxes = testsupport::WindowsOf(::GetCurrentProcessId(), L"#32770");
    std::erase_if(boxes, [](HWND box) { return !::IsWindowVisible(box); });
    return boxes;
  }
  void Finish() {
    returned_ = true;
    if (worker_.joinable()) worker_.join();
  }
  // Whether the test's thread has returned, waiting until the deadline.
  bool ReturnedBy(Clock::time_point deadline, const std::function<bool()>& also = {}) const {
    while (!returned_ && !(also && also()) && Clock::now() < deadline) ::Sleep(10);
    return returned_;
  }
  void Act(const std::function<void()>& then) {
    std::vector<HWND> boxes;
    ReturnedBy(Clock::now() + kLimit, [&] { return !(boxes = Boxes()).empty(); });
    if (!boxes.empty()) {
      wchar_t text[512] = {};
      DWORD_PTR got = 0;
      ::SendMessageTimeoutW(::GetDlgItem(boxes.front(), 0xFFFF), WM_GETTEXT, 512,
                            reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &got);
      boxText_ = text;
      ::PostMessageW(boxes.front(), WM_COMMAND, IDOK, 0);
      ReturnedBy(Clock::now() + kLimit, [] { return Boxes().empty(); });
    }
    if (then && !returned_) then();
    if (ReturnedBy(Clock::now() + kLimit)) return;
    timedOut_ = true;
    while (!returned_) {
      for (const HWND box : Boxes()) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
      ::PostThreadMessageW(thread_, WM_QUIT, 0, 0);
      ::Sleep(100);
    }
  }

  DWORD thread_;
  std::wstring boxText_;
  bool timedOut_ = false;
  std::atomic<bool> returned_ = false;
  std::thread worker_;
};

// Quit messages left in the test thread's queue: a closed form's, or those
// of a run ended by the user above.
void DropQuitMessages() {
  MSG msg{};
  while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// After a failure the window says so, with the cancel button as default:
// Enter then presses it.
TEST_F(Window, AfterAFailureTheCancelButtonIsTheDefault) {
  ::ShowWindow(Form(), SW_SHOWMINIMIZED);
  {
    User user;
    window_->ShowFailure(TFailure::NoMemory);
    EXPECT_EQ(user.BoxText().substr(0, 10), L"メモリが足りないため");
  }
  EXPECT_TRUE(::IsWindowVisible(Form()));
  EXPECT_FALSE(::IsIconic(Form()));
  EXPECT_EQ(Text(Label()), L"図面は変更されていません");
  EXPECT_EQ(::GetWindowLongPtrW(Button1(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(::GetWindowLongPtrW(Button2(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  for (HWND target : {Button1(), Button2()}) {
    recorder_.events.clear();
    ::PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
    window_->PumpPending();
    EXPECT_EQ(recorder_.events, std::vector<std::string>{"button2"});
  }
}

TEST_F(Window, CloseRunsTheHandlerOnceAndEndsTheLoop) {
  window_->Close();
  EXPECT_TRUE(window_->Closed());
  EXPECT_EQ(window_->Handle(), nullptr);
  window_->Close();
  EXPECT_EQ(recorder_.events, std::vector<std::string>{"close"});
  MSG msg{};
  EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(Window, CloseBoxClosesToo) {
  ::SendMessageW(Form(), WM_CLOSE, 0, 0);
  EXPECT_EQ(recorder_.events, std::vector<std::string>{"close"});
  EXPECT_EQ(window_->Handle(), nullptr);
  DropQuitMessages();
}

// ------------------------------------------------- the form on the window

// TForm1 run on the real window: the program's path is in a temporary
// directory, the parameters are given here.
class FormRun {
 public:
  explicit FormRun(std::vector<std::u16string> params) {
    auto window = TWin32Window::Create(::GetModuleHandleW(nullptr));
    EXPECT_NE(window, nullptr);
    window_ = window.get();
    const std::u16string exe = dir_.file16("linecolor.exe");
    form_ = std::make_unique<TForm1>(
        std::move(window), TProcessInfo{[exe] { return exe; },
                                        [params](int n) {
                                          return n >= 1 && static_cast<size_t>(n) <= params.size()
                                                     ? params[static_cast<size_t>(n) - 1]
                                                     : std::u16string();
                                        }});
  }
  int Run() { return window_->Run(SW_SHOWNORMAL); }
  TWin32Window& Window() { return *window_; }
  TForm1& Form() { return *form_; }
  std::string File(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
  TWin32Window* window_ = nullptr;
  std::unique_ptr<TForm1> form_;
};

const std::string kBom = "\xEF\xBB\xBF";

// The position file goes in and comes out through the window, minimised
// on the way.
TEST(FormOnWindow, PositionFileRoundTrip) {
  struct Row {
    const char* name;
    std::optional<std::string_view> dat;  // none: no position file
    std::string expected;
  };
  const Row rows[] = {
      {"none", std::nullopt, kBom + "50\r\n50\r\n"},
      {"both", "120\r\n80\r\n"sv, kBom + "120\r\n80\r\n"},
      {"left only", "120"sv, kBom + "120\r\n50\r\n"},
      {"not a number", "abc\r\n30\r\n"sv, kBom + "0\r\n30\r\n"},
      {"negative, third line", "-40\r\n30\r\n9\r\n"sv, kBom + "-40\r\n30\r\n"},
      {"UTF-16",
       "\xFF\xFE"
       "2\0"
       "0\0"
       "0\0"
       "\r\0"
       "\n\0"
       "7\0"
       "0\0"sv,
       kBom + "200\r\n70\r\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FormRun run({u"5", u"1"});
    if (r.dat) WriteBytes(run.File("linecolor.dat"), std::string(*r.dat));
    User user;  // closes a message that should not come
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(user.BoxText(), L"");
    EXPECT_TRUE(run.Window().Closed());
    EXPECT_EQ(ReadBytes(run.File("linecolor.dat")), r.expected);
    // No exchange file: the answer holds the opening commands only.
    EXPECT_EQ(ReadBytes(run.File("JWC_TEMP.TXT")).substr(0, 4), "hd\r\n");
  }
}

// Button2 on the open window leaves the exchange file as the host wrote it
// and still saves the position; Button1 writes the answer.
TEST(FormOnWindow, ButtonsOnAnOpenWindow) {
  struct Row {
    int button;
    bool answered;
  };
  for (const Row r : {Row{kIdButton2, false}, Row{kIdButton1, true}}) {
    SCOPED_TRACE(r.button);
    FormRun run({u"5", u"1"});
    const std::string input = "ci 0 0 5\r\n";
    WriteBytes(run.File("JWC_TEMP.TXT"), input);
    // The start-up sequence without the close that ends it: the answer
    // waits beside the selection for a button.
    User user;  // closes a message that should not come
    TForm1Probe::StartUp(run.Form());
    ::ShowWindow(run.Window().Handle(), SW_SHOWNORMAL);
    run.Window().SetLeft(60);
    run.Window().SetTop(70);
    const HWND button = ::GetDlgItem(::GetDlgItem(run.Window().Handle(), kIdPanel2), r.button);
    ::SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(user.BoxText(), L"");
    EXPECT_TRUE(run.Window().Closed());
    EXPECT_EQ(run.Form().JG, nullptr);
    EXPECT_EQ(ReadBytes(run.File("linecolor.dat")), kBom + "60\r\n70\r\n");
    const std::string answer = ReadBytes(run.File("JWC_TEMP.TXT"));
    if (r.answered) {
      EXPECT_EQ(answer.substr(0, 4), "hd\r\n");
      EXPECT_NE(answer.find("ci 0 0 5\r\n"), std::string::npos);
    } else {
      EXPECT_EQ(answer, input);
    }
    DropQuitMessages();
  }
}

// Whatever fails while the selection is read and answered, no answer is
// written: the message box says why, the window stays open, and every way
// of closing it leaves the exchange file as the host wrote it. Memory runs
// out at the first large block (the code page's tables, before reading), or
// inside the answer (the Escape probe fails as an allocation would there).
int escapeCalls = 0;
bool EscapeProbeThatFails() {
  if (++escapeCalls == 2) throw std::bad_alloc();
  return false;
}

TEST(FormOnWindow, AfterAFailureNoWayOfClosingWritesAnAnswer) {
  const auto button = [](HWND form, int id) {
    return ::GetDlgItem(::GetDlgItem(form, kIdPanel2), id);
  };
  struct Way {
    const char* name;
    std::function<void(HWND form)> close;
  };
  const Way ways[] = {
      {"OK clicked", [&](HWND f) { ::PostMessageW(button(f, kIdButton1), BM_CLICK, 0, 0); }},
      {"Enter", [&](HWND f) { ::PostMessageW(button(f, kIdButton1), WM_KEYDOWN, VK_RETURN, 1); }},
      {"Alt+Y", [&](HWND f) { ::PostMessageW(button(f, kIdButton1), WM_SYSCHAR, L'y', 1 << 29); }},
      {"cancel clicked", [&](HWND f) { ::PostMessageW(button(f, kIdButton2), BM_CLICK, 0, 0); }},
      {"Escape", [&](HWND f) { ::PostMessageW(button(f, kIdButton1), WM_KEYDOWN, VK_ESCAPE, 1); }},
      // The close box and closing from the task bar both send SC_CLOSE.
      {"close box, task bar", [](HWND f) { ::PostMessageW(f, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4", [](HWND f) { ::PostMessageW(f, WM_SYSKEYDOWN, VK_F4, 1 << 29); }},
  };
  std::string host;
  for (int k = 0; k < 200000; ++k) host += "ci " + std::to_string(k) + " 0 5\r\n";
  for (const bool answering : {false, true}) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(answering ? "answering, " : "reading, ") + way.name);
      FormRun run({u"5", u"1"});
      WriteBytes(run.File("JWC_TEMP.TXT"), host);
      const HWND form = run.Window().Handle();
      escapeCalls = 0;
      const EscProbe old = SetEscProbe(answering ? EscapeProbeThatFails : nullptr);
      if (!answering) testsupport::FailAllocation(1, 1u << 16);
      std::wstring said;
      {
        User user([&] { way.close(form); });
        EXPECT_EQ(run.Run(), 0);
        said = user.BoxText();
        EXPECT_FALSE(user.TimedOut()) << "the window did not close";
      }
      testsupport::FailAllocation(0);
      SetEscProbe(old);
      EXPECT_EQ(said.substr(0, 10), L"メモリが足りないため");
      EXPECT_TRUE(run.Window().Closed());
      EXPECT_TRUE(ReadBytes(run.File("JWC_TEMP.TXT")) == host);
      EXPECT_EQ(ReadBytes(run.File("linecolor.dat")).substr(0, 3), kBom);
      EXPECT_TRUE(testsupport::LeftBeside(run.File("JWC_TEMP.TXT")).empty());
      DropQuitMessages();
    }
  }
}

}  // namespace
