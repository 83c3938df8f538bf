// Starting the built program on Windows the way a host may: with a show
// command in its start-up information (a host may start it minimised), or
// as a user who closes the message of a failure; and the windows that a
// process shows.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// As RunProgram; show, when given, is passed with STARTF_USESHOWWINDOW.
int RunProgramShown(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workDir, std::optional<WORD> show);

// As RunProgram, for a run that may fail: the program then says why in a
// message box and keeps its window open until the user closes it. Both are
// closed as a user would (OK, then the window's close box); told says
// whether a message came.
int RunProgramClosingFailure(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workDir, bool& told);

// The top-level windows of process id whose class is className. Tests run
// side by side on one desktop: a window is looked for in its own process.
std::vector<HWND> WindowsOf(DWORD id, const wchar_t* className);

}  // namespace testsupport
