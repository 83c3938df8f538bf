/*
 * Starts the program under test with CreateProcessW, waits for it for a bounded time and turns its
 * end into an int exit code. The run functions go through Start, which quotes the arguments and
 * yields an empty process handle on failure, reported as -1. RunProgram is RunProgramShown without
 * a show command, while RunProgramClosingFailure polls instead of waiting once, because it must
 * answer the program's windows while the program still runs. A run that outlasts the limit is
 * ended and also reported as -1.
 */
#include <windows.h>

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "fields/TextCodec.h"
#include "platform/win32/Handles.h"
#include "tests/support/RunProgram.h"
#include "tests/support/RunProgram_win32.h"

namespace testsupport {

namespace {

constexpr DWORD kGiveUpMs = 5 * 60 * 1000;
// How often a run is looked at for a failure message.
constexpr DWORD kLookMs = 50;

// A wchar_t is one UTF-16 unit on Windows, so the units copy over one by one and surrogate pairs
// stay whole.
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
    // Backslashes are held back until the next character is known: before a quote, one becomes
    // three, two for itself and one that escapes the quote, while before a letter it stays one.
    const size_t copies = c == L'"' ? 2 * backslashes + 1 : backslashes;
    line.append(copies, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

struct Started {
  platform::UniqueKernel process;
  platform::UniqueKernel thread;
  DWORD id = 0;
};

// The program started with args in workDir; no process when it could not be.
Started Start(const std::string& program, const std::vector<std::string>& args,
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
  // CreateProcessW may write into the command line, so it gets the buffer of a local string.
  if (!::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(),
                        &si, &pi)) {
    return {};
  }
  return {platform::UniqueKernel(pi.hProcess), platform::UniqueKernel(pi.hThread), pi.dwProcessId};
}

int ExitCode(HANDLE process) {
  DWORD code = 0;
  if (!::GetExitCodeProcess(process, &code)) return -1;
  // Codes above INT_MAX come out negative, such as 0xC0000005 after an access violation.
  return static_cast<int>(code);
}

// A program that never ends (its window left open) fails the test rather
// than hanging it.
int GivenUp(HANDLE process) {
  ::TerminateProcess(process, 1);
  return -1;
}

}  // namespace

std::vector<HWND> WindowsOf(DWORD id, const wchar_t* className) {
  struct Search {
    DWORD id;
    const wchar_t* className;
    std::vector<HWND> found;
  } search{id, className, {}};
  ::EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(p);
        DWORD owner = 0;
        wchar_t name[64] = {};
        ::GetWindowThreadProcessId(w, &owner);
        // The process is compared first, so windows of programs running alongside are passed over.
        if (owner == s.id && ::GetClassNameW(w, name, 64) > 0 &&
            std::wcscmp(name, s.className) == 0) {
          s.found.push_back(w);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ProgramFileName() { return "linecolor.exe"; }

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& workDir) {
  return RunProgramShown(program, args, workDir, std::nullopt);
}

int RunProgramShown(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workDir, std::optional<WORD> show) {
  const Started run = Start(program, args, workDir, show);
  if (!run.process) return -1;
  if (::WaitForSingleObject(run.process.get(), kGiveUpMs) != WAIT_OBJECT_0) {
    return GivenUp(run.process.get());
  }
  return ExitCode(run.process.get());
}

int RunProgramClosingFailure(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workDir, bool& told) {
  told = false;
  const Started run = Start(program, args, workDir, std::nullopt);
  if (!run.process) return -1;
  for (DWORD waited = 0; waited < kGiveUpMs; waited += kLookMs) {
    if (::WaitForSingleObject(run.process.get(), kLookMs) == WAIT_OBJECT_0) {
      return ExitCode(run.process.get());
    }
    // The box first; the window only once no box stands before it.
    const std::vector<HWND> boxes = WindowsOf(run.id, L"#32770");
    for (const HWND box : boxes) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    // The form is closed at the earliest one look after a box was seen. Until then it is left
    // open, since the message may still be on its way.
    if (told && boxes.empty()) {
      for (const HWND form : WindowsOf(run.id, L"TForm1")) ::PostMessageW(form, WM_CLOSE, 0, 0);
    }
    told = told || !boxes.empty();
  }
  return GivenUp(run.process.get());
}

}  // namespace testsupport
