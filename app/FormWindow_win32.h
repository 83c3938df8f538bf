// The window of TForm1 as a real Win32 window: Form1 with its two panels,
// the label and the two buttons, laid out in pixels as designed.
#pragma once

#include <windows.h>

#include <memory>

#include "app/FormWindow.h"
#include "platform/win32/Handles.h"

// Control identifiers. The buttons carry the ids that Enter and Escape send
// through IsDialogMessage, which makes Button1 the default and Button2 the
// cancel button.
inline constexpr int kIdButton1 = IDOK;
inline constexpr int kIdButton2 = IDCANCEL;
inline constexpr int kIdPanel1 = 101;
inline constexpr int kIdPanel2 = 102;
inline constexpr int kIdLabelM = 103;

// Form and panel background, RGB(192, 220, 192).
inline constexpr COLORREF kFormColor = RGB(192, 220, 192);

class TWin32Window final : public TFormWindow {
 public:
  // The window, created hidden; nullptr when Windows refuses it (no desktop).
  static std::unique_ptr<TWin32Window> Create(HINSTANCE instance);
  ~TWin32Window() override;
  TWin32Window(const TWin32Window&) = delete;
  TWin32Window& operator=(const TWin32Window&) = delete;

  void Attach(TFormEvents& events) override { events_ = &events; }
  void Minimize() override;
  void SetLabelText(std::u16string_view text) override;
  int32_t GetLeft() const override;
  int32_t GetTop() const override;
  void SetLeft(int32_t left) override;
  void SetTop(int32_t top) override;
  void Close() override;
  void ShowFailure(TFailure failure) override;

  // The show event is posted before the loop starts, so that it comes even
  // when the window is shown minimised (wine sends no WM_SHOWWINDOW then).
  // Returns when the window has closed: the exit code, 0.
  int Run(int cmdShow);

  // Dispatches messages already queued, without waiting; for tests.
  void PumpPending();

  HWND Handle() const { return hwnd_; }
  bool Closed() const { return closed_; }

 private:
  explicit TWin32Window(HINSTANCE instance);
  bool Build();
  HWND AddChild(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int id, int x,
                int y, int w, int h);

  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Paint(HWND hwnd, HDC dc) const;
  void Command(int id);
  void Show(int cmdShow);
  void Dispatch(MSG& msg);
  HWND Button(int id) const;
  // Normal-state outer rectangle in screen coordinates, also when minimised.
  RECT NormalRect() const;
  void MoveTo(int32_t left, int32_t top);

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  HWND focus_ = nullptr;        // control to give the focus back on activation
  int defaultId_ = kIdButton1;  // the button Enter presses
  TFormEvents* events_ = nullptr;
  bool closed_ = false;
  platform::UniqueFont font_;
  platform::UniqueBrush brush_;
};
