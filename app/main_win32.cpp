// Program entry on Windows: the form on a real window, whose show event does
// the whole job. Should Windows refuse the window (no desktop to put it on),
// the form runs on the headless window instead, so the host still gets its
// answer.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <utility>

#include "app/FormWindow.h"
#include "app/FormWindow_win32.h"
#include "app/Unit1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int cmdShow) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);

  if (auto window = TWin32Window::Create(instance)) {
    TWin32Window& loop = *window;
    TForm1 Form1(std::move(window));
    return loop.Run(cmdShow);
  }
  auto headless = std::make_unique<THeadlessWindow>();
  THeadlessWindow& loop = *headless;
  TForm1 Form1(std::move(headless));
  return loop.Run();
}
