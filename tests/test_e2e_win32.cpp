// The Windows program as a host starts it: shown in any state, and with the
// exchange file still held open by a writer or by another program.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <linecolor/platform/Platform.h>
#include "fields/TextCodec.h"
#include "platform/win32/Handles.h"
#include "tests/support/FileIdentity_win32.h"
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
  // A run that may fail, its message closed as a user would; told says
  // whether it showed one.
  int RunClosingFailure(bool& told) {
    return testsupport::RunProgramClosingFailure(home_.file("linecolor.exe"), {"2", "1"},
                                                 elsewhere_.path(), told);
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
// must not answer (that would replace the selection with nothing); the user
// is told, the file stays as it is and the position is saved.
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
    bool told = false;
    EXPECT_EQ(app.RunClosingFailure(told), 0);
    EXPECT_TRUE(told);
  }
  EXPECT_EQ(ReadBytes(app.Temp()), before);
  EXPECT_EQ(ReadBytes(app.Dat()), kDefaultDat);
}

// Another program that holds a file open while it lives (hold_file.exe,
// built beside this test), sharing everything ("all") or reading ("read").
class Holder {
 public:
  Holder(const std::string& path, std::string_view share) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childIn = nullptr, in = nullptr, out = nullptr, childOut = nullptr;
    if (!::CreatePipe(&childIn, &in, &inherited, 0)) return;
    platform::UniqueKernel childInput(childIn);
    input_.reset(in);
    if (!::CreatePipe(&out, &childOut, &inherited, 0)) return;
    const platform::UniqueKernel output(out);
    platform::UniqueKernel childOutput(childOut);
    ::SetHandleInformation(in, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(out, HANDLE_FLAG_INHERIT, 0);
    const std::u16string self = platform::ExecutablePath().value_or(u"");
    std::u16string command = u"\"";
    command += self.substr(0, self.find_last_of(u'\\') + 1);
    command += u"hold_file.exe\" \"";
    command += Utf8ToUtf16(path);
    command += share == "all" ? u"\" all" : u"\" read";
    std::wstring line(command.begin(), command.end());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = childIn;
    si.hStdOutput = childOut;
    si.hStdError = childOut;
    PROCESS_INFORMATION pi{};
    const bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &si, &pi) != 0;
    // Only the holder keeps its ends, so that its end is seen here.
    childInput.reset();
    childOutput.reset();
    if (!started) return;
    process_.reset(pi.hProcess);
    const platform::UniqueKernel thread(pi.hThread);
    char said[5] = {};
    DWORD got = 0, all = 0;
    while (all < sizeof said &&
           ::ReadFile(out, said + all, static_cast<DWORD>(sizeof said - all), &got, nullptr) &&
           got > 0) {
      all += got;
    }
    holding_ = std::string_view(said, all) == "held\n";
  }
  // Its input ends: it lets the file go and ends.
  ~Holder() {
    input_.reset();
    if (process_) ::WaitForSingleObject(process_.get(), 60 * 1000);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  bool Holding() const { return holding_; }

 private:
  platform::UniqueKernel input_;
  platform::UniqueKernel process_;
  bool holding_ = false;
};

// Another program holds the exchange file open while the answer is saved (a
// virus scanner, an indexer, the host itself): Windows then refuses to move
// a file over it, whatever it shares. The file ends with the host's bytes,
// or with the whole answer in a file of its own (Windows 10 moves it over a
// holder that shares deleting), never with the answer written into the held
// file; and nothing is left beside it. Where it was not saved, the user is
// told.
TEST(WindowsProgram, AFileHeldByAnotherProgramIsReplacedWholeOrNotAtAll) {
  for (const std::string_view share : {"all", "read"}) {
    SCOPED_TRACE(share);
    Installed app;
    const std::string before = ReadBytes(app.Temp());
    const auto identity = testsupport::FileIdentity(Utf8ToUtf16(app.Temp()));
    bool told = false;
    {
      const Holder holder(app.Temp(), share);
      ASSERT_TRUE(holder.Holding());
      EXPECT_EQ(app.RunClosingFailure(told), 0);
    }
    const std::string after = ReadBytes(app.Temp());
    if (after != before) {
      EXPECT_EQ(after, ReadBytes(Fixture("mode1.cp932.expected")));
      EXPECT_NE(testsupport::FileIdentity(Utf8ToUtf16(app.Temp())), identity)
          << "the answer went into the held file";
    }
    EXPECT_EQ(told, after == before) << "told, or saved";
    EXPECT_EQ(testsupport::LeftBeside(app.Temp()), std::vector<std::string>{});
  }
}

}  // namespace
