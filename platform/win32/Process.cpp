// Windows side of the process: the program's path, its own command line
// (CommandLineToArgvW) and the Escape key.
#include <linecolor/platform/Platform.h>

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cwchar>
#include <exception>
#include <optional>
#include <string>

#include "platform/Keyboard.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Native.h"

namespace platform {

namespace {

// The command line as CommandLineToArgvW splits it; null when it cannot.
struct TArguments {
  int argc = 0;
  UniqueLocal<LPWSTR*> argv{::CommandLineToArgvW(::GetCommandLineW(), &argc)};
};

}  // namespace

std::u16string_view PathDelimiters() {
  // GetModuleFileNameW gives '\\'; '/' and a drive's ':' end a part too.
  return u"\\/:";
}

std::optional<std::u16string> ExecutablePath() {
  try {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
      const DWORD n =
          ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
      if (n == 0) return std::nullopt;
      if (n < buffer.size()) return FromWide(buffer.data(), n);
      buffer.resize(buffer.size() * 2);  // cut short: try a larger buffer
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void SetCommandLine(int, char**) {}

std::u16string ParamStr(int n) {
  try {
    const TArguments arguments;
    if (!arguments.argv || n < 0 || n >= arguments.argc) return {};
    const wchar_t* arg = arguments.argv.get()[n];
    return FromWide(arg, std::wcslen(arg));
  } catch (const std::exception&) {
    return {};
  }
}

int32_t ParamCount() {
  const TArguments arguments;
  return arguments.argv && arguments.argc > 1 ? arguments.argc - 1 : 0;
}

bool EscapeDown() { return (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

}  // namespace platform
