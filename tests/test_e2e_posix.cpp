// The built program against an exchange file that exists but cannot be
// read, which only a POSIX system can stage.
#include <gtest/gtest.h>

#include <filesystem>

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
