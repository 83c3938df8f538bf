// The Windows program as a host starts it: shown in any state, and with the
// exchange file still held open by a writer.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "fields/TextCodec.h"
#include "platform/win32/Handles.h"
#include "tests/support/RunProgram_win32.h"
#include "tests/support/Support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempDir;

const std::string kDefaultDat =
    "\xEF\xBB\xBF"
    "50\r\n50\r\n";

std::string Fixture(const std::string& name) { return std::string(FIXTURE_DIR) + "/e2e/" + name; }

// linecolor.exe with the host's selection beside it, run from elsewhere.
class Installed {
 public:
  Installed() {
    fs::copy_file(fs::path(PROGRAM_DIR) / "linecolor.exe", home_.file("linecolor.exe"));
    fs::copy_file(Fixture("selection.cp932.in"), Temp());
  }
  int Run(std::optional<WORD> show) {
    return testsupport::RunProgramShown(home_.file("linecolor.exe"), {"2", "1"}, elsewhere_.path(),
                                        show);
  }
  std::string Temp() const { return home_.file("JWC_TEMP.TXT"); }
  std::string Dat() const { return home_.file("linecolor.dat"); }

 private:
  TempDir home_;
  TempDir elsewhere_;
};

// The start-up sequence comes however the window is first shown; wine sends
// no WM_SHOWWINDOW to a window shown minimised.
TEST(WindowsProgram, AnswersWhateverTheShowCommand) {
  struct Row {
    const char* name;
    std::optional<WORD> show;
  };
  const Row rows[] = {
      {"no show command", std::nullopt}, {"minimised, not active", SW_SHOWMINNOACTIVE},
      {"minimised", SW_SHOWMINIMIZED},   {"hidden", SW_HIDE},
      {"normal", SW_SHOWNORMAL},         {"maximised", SW_SHOWMAXIMIZED},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Installed app;
    EXPECT_EQ(app.Run(r.show), 0);
    EXPECT_EQ(ReadBytes(app.Temp()), ReadBytes(Fixture("mode1.cp932.expected")));
    EXPECT_EQ(ReadBytes(app.Dat()), kDefaultDat);
  }
}

// A host still writing the exchange file: the program cannot read it, so it
// must not answer (that would replace the selection with nothing); the file
// stays as it is and the position is saved.
TEST(WindowsProgram, ExchangeFileHeldByAWriterIsNotAnswered) {
  Installed app;
  const std::string before = ReadBytes(app.Temp());
  {
    const std::u16string temp = Utf8ToUtf16(app.Temp());
    const platform::UniqueFile writer(
        ::CreateFileW(reinterpret_cast<const wchar_t*>(temp.c_str()), GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer.valid());
    EXPECT_EQ(app.Run(std::nullopt), 0);
  }
  EXPECT_EQ(ReadBytes(app.Temp()), before);
  EXPECT_EQ(ReadBytes(app.Dat()), kDefaultDat);
}

}  // namespace
