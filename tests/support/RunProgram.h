// Starting the built program from a test. One implementation per platform
// (RunProgram_posix.cpp, RunProgram_win32.cpp).
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// File name of the program in the build directory.
std::string ProgramFileName();

// Runs program with args (UTF-8) in workDir and waits for it. The exit code,
// or -1 when the program could not be started or did not exit normally.
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& workDir);

}  // namespace testsupport
