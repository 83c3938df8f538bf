// Program entry without a window system: the form runs on a headless window
// whose show event does the whole job.
#include <memory>
#include <utility>

#include <linecolor/platform/Platform.h>
#include "app/FormWindow.h"
#include "app/Unit1.h"

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  auto window = std::make_unique<THeadlessWindow>();
  THeadlessWindow& loop = *window;
  TForm1 Form1(std::move(window));
  return loop.Run();
}
