// Runs a program as the host does and closes the failure message it may
// show, as a user would, for the tests that drive the Windows program from
// Linux (test_replace_posix under wine):
//   close_failure PROGRAM [ARGS ...]
// in the working directory it is given. Ends with the program's exit code,
// and writes "told" on its standard output when a failure was shown.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tests/support/RunProgram_win32.h"

namespace {

std::string Utf8(const wchar_t* s) {
  return Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(s)));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  std::vector<std::string> args;
  for (int i = 2; i < argc; ++i) args.push_back(Utf8(argv[i]));
  wchar_t dir[MAX_PATH] = {};
  if (::GetCurrentDirectoryW(MAX_PATH, dir) == 0) return 2;
  bool told = false;
  const int code = testsupport::RunProgramClosingFailure(Utf8(argv[1]), args, Utf8(dir), told);
  if (told) {
    DWORD n = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "told\n", 5, &n, nullptr);
  }
  return code;
}
