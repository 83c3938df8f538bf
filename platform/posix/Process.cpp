// POSIX side of the process: the program's path from /proc, the command
// line as the entry hands it over (UTF-8), and no keyboard to ask.
#include <linecolor/platform/Platform.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/Utf.h"

namespace platform {

namespace {

// The one list that SetCommandLine fills and ParamStr and ParamCount read; it is empty until then.
// Nothing locks it, so set it before other threads read it.
std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

std::u16string_view PathDelimiters() { return u"/"; }

std::optional<std::u16string> ExecutablePath() {
  try {
    std::string buffer(256, '\0');
    for (;;) {
      const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
      if (n <= 0) return std::nullopt;
      // readlink cuts a long path without an error and adds no NUL, so only a count below the
      // buffer size proves the path whole: 256 bytes in a buffer of 256 lead to another try with
      // 512.
      if (static_cast<std::size_t>(n) < buffer.size()) {
        buffer.resize(static_cast<std::size_t>(n));
        return utf::NameToText(buffer);
      }
      buffer.resize(buffer.size() * 2);  // may have been cut: try larger
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void SetCommandLine(int argc, char** argv) {
  try {
    std::vector<std::string> arguments;
    for (int k = 0; k < argc && argv != nullptr && argv[k] != nullptr; ++k) {
      arguments.emplace_back(argv[k]);
    }
    Arguments() = std::move(arguments);
  } catch (const std::exception&) {
    // An empty list, not a partial or earlier one, is what a failed copy leaves.
    Arguments().clear();
  }
}

std::u16string ParamStr(int n) {
  try {
    const std::vector<std::string>& arguments = Arguments();
    // Negative n is ruled out before the cast, which would make it huge.
    if (n < 0 || static_cast<std::size_t>(n) >= arguments.size()) return {};
    return Utf8ToUtf16(arguments[static_cast<std::size_t>(n)]);
  } catch (const std::exception&) {
    return {};
  }
}

int32_t ParamCount() {
  const std::size_t given = Arguments().size();
  // Entry 0 is not counted: three entries give 2, so ParamStr takes 0 to 2. The test for none
  // keeps 0 - 1 from wrapping around.
  return given == 0 ? 0 : static_cast<int32_t>(given - 1);
}

bool EscapeDown() { return false; }

}  // namespace platform
