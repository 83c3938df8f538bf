// Starting the built program on Windows the way a host may: with a show
// command in its start-up information (a host may start it minimised).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// As RunProgram; show, when given, is passed with STARTF_USESHOWWINDOW.
int RunProgramShown(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workDir, std::optional<WORD> show);

}  // namespace testsupport
