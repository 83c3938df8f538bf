// The Windows platform layer: sharing while reading and writing, devices,
// wide names, the executable's path, the code page and the Escape key.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <linecolor/platform/Platform.h>
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/Replace.h"
#include "platform/win32/Handles.h"
#include "tests/support/FileIdentity_win32.h"
#include "tests/support/RunProgram.h"
#include "tests/support/Support.h"

namespace {

using testsupport::TempDir;
constexpr auto kWritten = platform::WriteResult::Written;
constexpr auto kUntouched = platform::WriteResult::Untouched;

const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

std::ptrdiff_t Entries(const TempDir& dir) {
  return std::distance(std::filesystem::directory_iterator(dir.path()),
                       std::filesystem::directory_iterator());
}

// Another process's handle on the file, as the host or a scanner holds it.
platform::UniqueFile OpenOther(const std::u16string& path, DWORD access, DWORD share) {
  return platform::UniqueFile(
      ::CreateFileW(Wide(path), access, share, nullptr, OPEN_EXISTING, 0, nullptr));
}

TEST(Win32Environment, AnsiCodePageIs932) {
  // The tests run wine with a Japanese locale; without it every comparison
  // of ANSI bytes with the native build would be meaningless.
  EXPECT_EQ(::GetACP(), 932u);
  EXPECT_FALSE(platform::AnsiIsUtf8());
  EXPECT_TRUE(platform::AnsiReady());
}

// The exchange file is read with writers refused: a handle that writes makes
// the read fail, readers do not.
TEST(Win32Files, ReadSharesWithReadersOnly) {
  struct Row {
    const char* name;
    DWORD access;
    DWORD share;
    bool readable;
  };
  const Row rows[] = {
      {"nobody else", 0, 0, true},
      {"a reader sharing reading", GENERIC_READ, FILE_SHARE_READ, true},
      {"a reader sharing everything", GENERIC_READ,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
      {"a writer sharing everything", GENERIC_WRITE,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false},
      {"a reader refusing readers", GENERIC_READ, FILE_SHARE_WRITE, false},
  };
  TempDir dir;
  const std::u16string fn = dir.file16("JWC_TEMP.TXT");
  ASSERT_EQ(platform::WriteFileBytes(fn, "hd\r\n"), kWritten);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    platform::UniqueFile other;
    if (r.access != 0) {
      other = OpenOther(fn, r.access, r.share);
      ASSERT_TRUE(other.valid());
    }
    std::string read = "old";
    EXPECT_EQ(platform::ReadFileBytes(fn, read), r.readable);
    EXPECT_EQ(read, r.readable ? "hd\r\n" : "");
  }
}

// Saving refuses a second writer. Another handle on the file makes Windows
// refuse the move into place, whatever it shares: the save is then given
// up, or (Windows 10) made over a handle that shares deleting, but never
// written into the held file.
TEST(Win32Files, WriteNeverGoesIntoAHeldFile) {
  struct Row {
    const char* name;
    DWORD access;
    DWORD share;
    bool mayReplace;
  };
  const Row rows[] = {
      {"a reader sharing everything", GENERIC_READ,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
      {"a reader refusing writers", GENERIC_READ, FILE_SHARE_READ, false},
      {"a writer sharing everything", GENERIC_WRITE,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false},
  };
  TempDir dir;
  const std::u16string fn = dir.file16("JWC_TEMP.TXT");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(platform::WriteFileBytes(fn, "old\r\n"), kWritten);
    const auto before = testsupport::FileIdentity(fn);
    platform::WriteResult written = kUntouched;
    {
      const platform::UniqueFile other = OpenOther(fn, r.access, r.share);
      ASSERT_TRUE(other.valid());
      written = platform::WriteFileBytes(fn, "hq\r\n");
    }
    std::string read;
    ASSERT_TRUE(platform::ReadFileBytes(fn, read));
    if (written == kWritten) {
      EXPECT_TRUE(r.mayReplace);
      EXPECT_EQ(read, "hq\r\n");
      EXPECT_NE(testsupport::FileIdentity(fn), before) << "written into the held file";
    } else {
      EXPECT_EQ(written, kUntouched);
      EXPECT_EQ(read, "old\r\n");
    }
    EXPECT_EQ(Entries(dir), 1);
  }
}

// Names such as NUL stand for devices in every directory: nothing written
// there is kept, so writing must not report success, and there is no file.
TEST(Win32Files, DeviceNamesAreNoFiles) {
  TempDir dir;
  for (const char* name : {"nul", "NUL.txt", "con.dat", "aux", "com1.txt"}) {
    SCOPED_TRACE(name);
    const std::u16string fn = dir.file16(name);
    std::string read = "old";
    EXPECT_FALSE(platform::FileExists(fn));
    EXPECT_EQ(platform::WriteFileBytes(fn, "hq\r\n"), kUntouched);
    EXPECT_FALSE(platform::ReadFileBytes(fn, read));
    EXPECT_TRUE(read.empty());
  }
}

// Every size comes back whole, also either side of the 64 KB pieces the
// file is read in.
TEST(Win32Files, ReadsEverySizeWhole) {
  TempDir dir;
  const std::u16string fn = dir.file16("JWC_TEMP.TXT");
  for (const size_t size :
       {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{300001}}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    ASSERT_EQ(platform::WriteFileBytes(fn, bytes), kWritten);
    std::string read = "old";
    EXPECT_TRUE(platform::ReadFileBytes(fn, read));
    EXPECT_EQ(read, bytes);
  }
}

TEST(Win32Files, WideNames) {
  TempDir dir;
  const std::u16string fn = dir.file16("") + u"\u7DDA\u8272 \u2460\U0001F600.dat";
  ASSERT_EQ(platform::WriteFileBytes(fn, "12\r\n"), kWritten);
  EXPECT_TRUE(platform::FileExists(fn));
  EXPECT_NE(::GetFileAttributesW(Wide(fn)), INVALID_FILE_ATTRIBUTES);
  std::string read;
  EXPECT_TRUE(platform::ReadFileBytes(fn, read));
  EXPECT_EQ(read, "12\r\n");
  EXPECT_TRUE(platform::RemoveFile(fn));
  EXPECT_EQ(::GetFileAttributesW(Wide(fn)), INVALID_FILE_ATTRIBUTES);
}

// The answer goes into a new file beside the old one, which then takes its
// place with the old file's attributes; new files that ended runs left
// beside it go. A read-only file is never written, and nothing is left
// beside. (Where the folder refuses a new file, the bytes go in place: the
// tests of the replace stage that under wine, test_replace_posix.)
TEST(Win32Files, WriteReplacesInOneStep) {
  struct Row {
    const char* name;
    std::optional<std::string> old;
    std::string bytes;
  };
  const Row rows[] = {
      {"replaced", "old\r\n", "hd\r\nhq\r\n"},
      {"created", std::nullopt, "hq\r\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TempDir dir;
    const std::u16string fn = dir.file16("JWC_TEMP.TXT");
    if (r.old) testsupport::WriteBytes(dir.file("JWC_TEMP.TXT"), *r.old);
    testsupport::WriteBytes(dir.file("JWC_TEMP.TXT.0123456789abcdef.part"), "cut");
    testsupport::WriteBytes(dir.file("JWC_TEMP.TXT.fedcba9876543210.new"), "whole");
    ASSERT_EQ(platform::WriteFileBytes(fn, r.bytes), kWritten);
    EXPECT_EQ(testsupport::ReadBytes(dir.file("JWC_TEMP.TXT")), r.bytes);
    EXPECT_EQ(Entries(dir), 1);
  }
  TempDir dir;
  const std::u16string fn = dir.file16("JWC_TEMP.TXT");
  testsupport::WriteBytes(dir.file("JWC_TEMP.TXT"), "old\r\n");
  ASSERT_TRUE(::SetFileAttributesW(Wide(fn), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_EQ(platform::WriteFileBytes(fn, "hq\r\n"), kWritten);
  EXPECT_NE(::GetFileAttributesW(Wide(fn)) & FILE_ATTRIBUTE_HIDDEN, 0u);
  ASSERT_TRUE(::SetFileAttributesW(Wide(fn), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(platform::WriteFileBytes(fn, "hd\r\n"), kUntouched);
  EXPECT_EQ(testsupport::ReadBytes(dir.file("JWC_TEMP.TXT")), "hq\r\n");
  EXPECT_EQ(Entries(dir), 1);
  ::SetFileAttributesW(Wide(fn), FILE_ATTRIBUTE_NORMAL);
}

// A new file that a live write holds is never touched by another write:
// two writes at once each use their own, and the file ends whole.
TEST(Win32Files, AWriteLeavesAnotherWritesNewFile) {
  TempDir dir;
  const std::u16string fn = dir.file16("JWC_TEMP.TXT");
  testsupport::WriteBytes(dir.file("JWC_TEMP.TXT"), "old\r\n");
  const std::u16string live = dir.file16("JWC_TEMP.TXT.0123456789abcdef.part");
  {
    const platform::UniqueFile held(::CreateFileW(Wide(live), GENERIC_WRITE | DELETE, 0, nullptr,
                                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held.valid());
    ASSERT_EQ(platform::WriteFileBytes(fn, "hq\r\n"), kWritten);
    EXPECT_NE(::GetFileAttributesW(Wide(live)), INVALID_FILE_ATTRIBUTES);
  }
  EXPECT_EQ(testsupport::ReadBytes(dir.file("JWC_TEMP.TXT")), "hq\r\n");
  EXPECT_EQ(Entries(dir), 2);
}

// A whole new file that an ended run left beside a missing file is never
// put in its place: nothing tells it from an answer to an older selection.
// Looking leaves both as they are; the next write removes it.
TEST(Win32Files, AnAnswerLeftBesideAMissingFileStaysOutOfPlace) {
  TempDir dir;
  const std::u16string fn = dir.file16("JWC_TEMP.TXT");
  const std::string left = dir.file("JWC_TEMP.TXT.fedcba9876543210.new");
  testsupport::WriteBytes(left, "hd\r\n");
  EXPECT_EQ(platform::StatPath(fn), platform::PathState::Missing);
  EXPECT_FALSE(platform::FileExists(fn));
  EXPECT_EQ(::GetFileAttributesW(Wide(fn)), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(testsupport::ReadBytes(left), "hd\r\n");
  ASSERT_EQ(platform::WriteFileBytes(fn, "hq\r\n"), kWritten);
  EXPECT_EQ(testsupport::ReadBytes(dir.file("JWC_TEMP.TXT")), "hq\r\n");
  EXPECT_EQ(Entries(dir), 1);
}

// Only "not found" is missing.
TEST(Win32Files, StatPathTellsMissing) {
  TempDir dir;
  testsupport::WriteBytes(dir.file("a.txt"), "x");
  using platform::PathState;
  EXPECT_EQ(platform::StatPath(dir.file16("a.txt")), PathState::File);
  EXPECT_EQ(platform::StatPath(dir.file16("none.txt")), PathState::Missing);
  EXPECT_EQ(platform::StatPath(dir.file16("none\\a.txt")), PathState::Missing);
  EXPECT_EQ(platform::StatPath(dir.file16("")), PathState::NotAFile);
  EXPECT_EQ(platform::StatPath(dir.file16("nul")), PathState::NotAFile);
}

TEST(Win32Files, DirectoriesAreNoFiles) {
  TempDir dir;
  const std::u16string sub = dir.file16("sub");
  ASSERT_TRUE(::CreateDirectoryW(Wide(sub), nullptr));
  std::string read;
  EXPECT_FALSE(platform::FileExists(sub));
  EXPECT_FALSE(platform::ReadFileBytes(sub, read));
  EXPECT_EQ(platform::WriteFileBytes(sub, "x"), kUntouched);
  EXPECT_FALSE(platform::RemoveFile(sub));
  EXPECT_NE(::GetFileAttributesW(Wide(sub)) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST(Win32Process, ExecutablePathIsThisProgram) {
  const std::u16string path = platform::ExecutablePath().value_or(u"");
  ASSERT_GT(path.size(), 3u);
  EXPECT_EQ(path.substr(1, 2), u":\\");  // a full path with a drive
  const std::u16string name = u"\\test_platform_win32.exe";
  ASSERT_GE(path.size(), name.size());
  EXPECT_EQ(_wcsicmp(Wide(path.substr(path.size() - name.size())), Wide(name)), 0);
  EXPECT_TRUE(platform::FileExists(path));
}

TEST(Win32Process, ProgramDirectoryIsThatOfThisProgram) {
  const std::u16string path = platform::ExecutablePath().value_or(u"");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(platform::ProgramDirectory(), path.substr(0, path.rfind(u'\\') + 1));
}

TEST(Win32Process, ProgramDirectoryOfAPathIsItsDirectoryPart) {
  const struct {
    std::optional<std::u16string> program;
    std::optional<std::u16string> directory;
  } cases[] = {
      {u"C:\\Sorvik\\linecolor.exe", u"C:\\Sorvik\\"},
      {u"C:/Sorvik/linecolor.exe", u"C:/Sorvik/"},
      {u"C:linecolor.exe", u"C:"},
      {u"linecolor.exe", std::nullopt},
      {std::nullopt, std::nullopt},  // where the program is is unknown
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ProgramDirectory(c.program), c.directory)
        << testsupport::ToUtf8(c.program.value_or(u"(none)"));
  }
}

// Parameters themselves are checked end to end (test_e2e); here the ends.
TEST(Win32Process, ParamStrOutOfRangeIsEmpty) {
  int argc = 0;
  const platform::UniqueLocal<LPWSTR*> argv(::CommandLineToArgvW(::GetCommandLineW(), &argc));
  ASSERT_TRUE(argv.valid());
  EXPECT_NE(platform::ParamStr(0).find(u"test_platform_win32"), std::u16string::npos);
  EXPECT_EQ(platform::ParamStr(argc), u"");
  EXPECT_EQ(platform::ParamStr(argc + 5), u"");
  EXPECT_EQ(platform::ParamStr(-1), u"");
}

// This program started again with parameters answers ParamCount as its
// exit code; the filter that makes it run this test alone is a parameter
// too. An empty parameter counts, a missing one does not.
TEST(Win32Process, ParamCountTellsMissingFromEmpty) {
  constexpr wchar_t kChild[] = L"LINECOLOR_PARAM_COUNT_CHILD";
  if (::GetEnvironmentVariableW(kChild, nullptr, 0) != 0) std::exit(platform::ParamCount());
  const struct {
    std::vector<std::string> after;  // the parameters after the filter
    int count;
  } rows[] = {
      {{}, 1},
      {{""}, 2},
      {{"", ""}, 3},
      {{"2 1", "", "x"}, 4},
  };
  const std::string self = testsupport::ToUtf8(platform::ExecutablePath().value_or(u""));
  ASSERT_FALSE(self.empty());
  TempDir work;
  ASSERT_TRUE(::SetEnvironmentVariableW(kChild, L"1"));
  for (const auto& r : rows) {
    std::vector<std::string> args = {"--gtest_filter=Win32Process.ParamCountTellsMissingFromEmpty"};
    args.insert(args.end(), r.after.begin(), r.after.end());
    EXPECT_EQ(testsupport::RunProgram(self, args, work.path()), r.count) << r.after.size();
  }
  ::SetEnvironmentVariableW(kChild, nullptr);
}

// The asynchronous key state: down while held, up once released.
TEST(Win32Keyboard, EscapeWhileHeld) {
  auto press = [](bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = VK_ESCAPE;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    return ::SendInput(1, &in, sizeof in) == 1;
  };
  // A press released before the question is not seen.
  ASSERT_TRUE(press(true));
  ASSERT_TRUE(press(false));
  EXPECT_FALSE(platform::EscapeDown());
  ASSERT_TRUE(press(true));
  EXPECT_TRUE(platform::EscapeDown());
  EXPECT_TRUE(platform::EscapeDown());
  ASSERT_TRUE(press(false));
  EXPECT_FALSE(platform::EscapeDown());
}

}  // namespace
