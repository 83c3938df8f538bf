// What an author's program needs of the operating system: where the program
// is, and its command line. One implementation per platform
// (platform/posix/Process.cpp, platform/win32/Process.cpp), chosen by the
// build. Only
// ProgramDirectory may throw: std::bad_alloc when memory runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Full path of the running executable; nullopt when the system cannot tell
// (on Linux, no /proc). On POSIX a name of any bytes, UTF-8 or not, comes
// back to the same file when the text is used as a path.
std::optional<std::u16string> ExecutablePath();
// The characters that end a directory part of a path.
std::u16string_view PathDelimiters();

// The directory of the running program (or of the program file at the path
// given), its separator included: where the host puts JWC_TEMP.TXT,
// whatever the working directory. nullopt when the system cannot tell where
// the program is (on Linux, no /proc): then no file may be touched.
inline std::optional<std::u16string> ProgramDirectory(
    const std::optional<std::u16string>& program = ExecutablePath()) {
  if (!program) return std::nullopt;
  const std::size_t cut = program->find_last_of(PathDelimiters());
  if (cut == std::u16string::npos) return std::nullopt;
  return program->substr(0, cut + 1);
}

// The entry hands the raw command line over once (POSIX: argv as UTF-8;
// Windows reads its own command line and ignores these).
void SetCommandLine(int argc, char** argv);
// Parameter n (1-based) as text; empty when there are fewer than n, and
// ParamStr(0) is the program as it was started.
std::u16string ParamStr(int n);
// How many parameters the program was given, the program itself not
// counted: an empty parameter ("") counts, a missing one does not.
int32_t ParamCount();

}  // namespace platform
