#include <windows.h>

#include <string>

#include "fields/TextCodec.h"
#include "platform/win32/Handles.h"
#include "tests/support/RunProgram.h"
#include "tests/support/RunProgram_win32.h"

namespace testsupport {

namespace {

constexpr DWORD kGiveUpMs = 5 * 60 * 1000;

std::wstring Wide(const std::string& utf8) {
  const std::u16string s = Utf8ToUtf16(utf8);
  return std::wstring(s.begin(), s.end());
}

// One argument quoted so that CommandLineToArgvW gives it back unchanged:
// backslashes are doubled only before a quote, and quotes are escaped.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  line += L'"';
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    const size_t copies = c == L'"' ? 2 * backslashes + 1 : backslashes;
    line.append(copies, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

}  // namespace

std::string ProgramFileName() { return "linecolor.exe"; }

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& workDir) {
  return RunProgramShown(program, args, workDir, std::nullopt);
}

int RunProgramShown(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workDir, std::optional<WORD> show) {
  const std::wstring exe = Wide(program);
  std::wstring line;
  AppendQuoted(line, exe);
  for (const std::string& a : args) {
    line += L' ';
    AppendQuoted(line, Wide(a));
  }
  const std::wstring dir = Wide(workDir);

  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (show) {
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = *show;
  }
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(),
                        &si, &pi)) {
    return -1;
  }
  const platform::UniqueKernel process(pi.hProcess);
  const platform::UniqueKernel thread(pi.hThread);
  // A program that never ends (its window left open) fails the test rather
  // than hanging it.
  if (::WaitForSingleObject(process.get(), kGiveUpMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.get(), 1);
    return -1;
  }
  DWORD code = 0;
  if (!::GetExitCodeProcess(process.get(), &code)) return -1;
  return static_cast<int>(code);
}

}  // namespace testsupport
