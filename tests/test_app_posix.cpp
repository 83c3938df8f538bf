// TForm1 against failures only a POSIX system can stage: an exchange file
// that exists but cannot be read, and a file size limit that cuts a write.
// Each failure is told, and the files stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>

#include "tests/support/Bom.h"
#include "tests/support/FormRig.h"
#include "tests/support/Support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FormRig;
using testsupport::FromUtf8;
using testsupport::kBom;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// A file that exists but cannot be read, even by root: reading the own
// process memory at offset 0 fails with EIO.
TEST(FormShow, UnreadableExchangeFileIsLeftAsTheHostWroteIt) {
  FormRig rig({"7", "1"});
  fs::create_symlink("/proc/self/mem", rig.TempPath());
  rig.form->FormShow(nullptr);
  EXPECT_EQ(rig.window->calls.back(), "failure: unreadable");
  rig.form->Button1Click(nullptr);
  ASSERT_TRUE(fs::is_symlink(rig.TempPath()));
  EXPECT_EQ(fs::read_symlink(rig.TempPath()), fs::path("/proc/self/mem"));
  EXPECT_EQ(rig.form->JG, nullptr);
  EXPECT_EQ(ReadBytes(rig.DatPath()), kBom + "50\r\n50\r\n");
}

// A write that fails half way must not leave a cut position file behind.
// The file size limit raises SIGXFSZ as it does for the program: the save
// must fail, not end the process.
TEST(PositionFile, FileCutByAFailedWriteIsDeleted) {
  FormRig rig;
  rig.form->DatFile = FromUtf8(rig.DatPath());
  rig.window->MoveTo(12345, 67890);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 5;  // the mark and two digits fit, the rest does not
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  rig.form->SaveDatFile();
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(fs::exists(rig.DatPath()));
}

// An answer that cannot be written, as on a full disk (a file size limit
// stands for one): the user is told, and the selection stays as the host
// wrote it, with nothing beside it.
TEST(FormShow, AnswerThatCannotBeWrittenIsTold) {
  FormRig rig({"7", "1"});
  std::string host;
  for (int k = 0; k < 2000; ++k) host += "ci " + std::to_string(k) + " 0 5\r\n";
  WriteBytes(rig.TempPath(), host);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = host.size() / 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  rig.form->FormShow(nullptr);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(rig.window->calls.back(), "failure: not saved");
  rig.form->Button1Click(nullptr);
  EXPECT_EQ(ReadBytes(rig.TempPath()), host);
  EXPECT_TRUE(testsupport::LeftBeside(rig.TempPath()).empty());
}

}  // namespace
