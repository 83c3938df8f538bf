// The built program where only a POSIX system can stage the case: an
// exchange file that exists but cannot be read, and the sanitized build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Installed.h"
#include "tests/support/Support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Installed;
using testsupport::kDefaultDat;
using testsupport::ReadBytes;

// JWC_TEMP.TXT exists but cannot be read, also by root: it leads to the
// program's own memory, whose first page is unmapped, so reading fails with
// EIO. Answering would replace the user's selection with nothing; the file
// must stay as the host left it, and the position is still saved.
TEST(EndToEnd, UnreadableExchangeFileIsNotAnswered) {
  Installed app;
  fs::create_symlink("/proc/self/mem", app.Temp());
  ASSERT_EQ(app.Run({"2", "1"}), 0);
  ASSERT_TRUE(fs::is_symlink(app.Temp()));
  EXPECT_EQ(fs::read_symlink(app.Temp()), fs::path("/proc/self/mem"));
  EXPECT_EQ(ReadBytes(app.Dat()), kDefaultDat);
  EXPECT_TRUE(app.WorkDirUntouched());
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
namespace {

// In the sanitized build the end-to-end tests must run a sanitized program,
// or a fault in it would pass unseen. Asked to, such a program writes its
// allocator statistics at exit into the log named here; a plain one does
// not.
TEST(EndToEnd, SanitizedBuildRunsSanitizedProgram) {
  Installed app;
  testsupport::TempDir logs;
  const std::string log = logs.file("asan");
  ASSERT_EQ(setenv("ASAN_OPTIONS", ("atexit=1:log_path=" + log).c_str(), 1), 0);
  const int code = app.Run({"2", "1"});
  unsetenv("ASAN_OPTIONS");
  ASSERT_EQ(code, 0);
  std::string listed;
  for (const auto& e : fs::directory_iterator(logs.path())) listed += ReadBytes(e.path().string());
  EXPECT_NE(listed.find("AddressSanitizer"), std::string::npos);
}

}  // namespace
#endif
