// The built program copied into a directory of its own and run from another
// one, as the host runs it. Header only: FIXTURE_DIR and PROGRAM_DIR come
// from the test program that includes it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Bom.h"
#include "tests/support/RunProgram.h"
#include "tests/support/Support.h"

namespace testsupport {

// The position file the program writes when it had none to read.
inline const std::string kDefaultDat = kBom + "50\r\n50\r\n";

inline std::string FixturePath(const std::string& name) {
  return std::string(FIXTURE_DIR) + "/e2e/" + name;
}

// The program installed in a directory of its own, run from another one.
class Installed {
 public:
  Installed() {
    const std::filesystem::path built = std::filesystem::path(PROGRAM_DIR) / ProgramFileName();
    std::filesystem::copy_file(built, Program());
  }

  int Run(const std::vector<std::string>& args) {
    return RunProgram(Program(), args, elsewhere_.path());
  }

  std::string Program() const { return home_.file(ProgramFileName()); }
  std::string Temp() const { return home_.file("JWC_TEMP.TXT"); }
  std::string Dat() const { return home_.file("linecolor.dat"); }
  // Nothing may be read or written in the working directory.
  bool WorkDirUntouched() const { return std::filesystem::is_empty(elsewhere_.path()); }

  void PutFixture(const std::string& name, const std::string& as) const {
    ASSERT_TRUE(std::filesystem::is_regular_file(FixturePath(name))) << name;
    std::filesystem::copy_file(FixturePath(name), as);
  }

 private:
  TempDir home_;
  TempDir elsewhere_;
};

}  // namespace testsupport
