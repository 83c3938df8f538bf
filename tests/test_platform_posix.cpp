// The POSIX platform layer: CP932 as the ANSI code page, files, the command
// line, the executable's path and the keyboard.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <linecolor/platform/Platform.h>
#include "fields/TextCodec.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/Replace.h"
#include "platform/Utf.h"
#include "tests/support/Folders_posix.h"
#include "tests/support/Support.h"

namespace {

using namespace std::string_view_literals;
namespace fs = std::filesystem;

using testsupport::Hex;
using testsupport::Units;

std::ptrdiff_t Entries(const std::string& dir) {
  return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
}
constexpr auto kWritten = platform::WriteResult::Written;
constexpr auto kUntouched = platform::WriteResult::Untouched;

// ------------------------------------------------------------ CP932 encoding

constexpr char16_t kLoneHigh[] = {u'a', 0xD83D, u'b', 0};
constexpr char16_t kLoneLow[] = {u'a', 0xDE00, u'b', 0};
constexpr char16_t kHighAtEnd[] = {u'a', 0xD83D, 0};

struct EncodeCase {
  std::u16string_view text;
  std::string_view bytes;
};

const EncodeCase kEncodeCases[] = {
    {u"", ""sv},
    {u"hk 2.5\\~", "hk 2.5\\~"sv},
    {u"\0"sv, "\0"sv},
    // Half-width katakana and its punctuation, one byte each.
    {u"\uFF61\uFF71\uFF72\uFF9F", "\xA1\xB1\xB2\xDF"sv},
    // Kanji and kana, two bytes each.
    {u"\u7DDA\u8272", "\x90\xFC\x90\x46"sv},
    {u"\u3042\u30A2", "\x82\xA0\x83\x41"sv},
    {u"\u3000", "\x81\x40"sv},
    // Characters that CP932 holds both ways.
    {u"\uFF5E\u2225\uFF0D\u2015\uFFE3", "\x81\x60\x81\x61\x81\x7C\x81\x5C\x81\x50"sv},
    // Five that glibc maps one way only to bytes that read back as the
    // characters above: '?', as Windows writes them.
    {u"\u301C", "?"sv},
    {u"\u2016", "?"sv},
    {u"\u2212", "?"sv},
    {u"\u2014", "?"sv},
    {u"\u203E", "?"sv},
    // Not in CP932, or only one way.
    {u"caf\u00E9", "caf?"sv},
    {u"\u00A5", "?"sv},
    {u"\uFFFD", "?"sv},
    // A character outside the BMP is one '?'; so is a lone surrogate.
    {u"\U0001F600", "?"sv},
    {u"a\U0001F600\U0001F600b", "a??b"sv},
    {kLoneHigh, "a?b"sv},
    {kLoneLow, "a?b"sv},
    {kHighAtEnd, "a?"sv},
    // Duplicated codes: the one a reader of CP932 expects.
    {u"\uFFE2\u2235\u2252\u2160\u2170\u7E8A", "\x81\xCA\x81\xE6\x81\xE0\x87\x54\xFA\x40\xFA\x5C"sv},
    // User-defined area.
    {u"\uE000", "\xF0\x40"sv},
};

TEST(Cp932, EncodeTable) {
  for (const EncodeCase& c : kEncodeCases) {
    SCOPED_TRACE(Units(c.text));
    const std::string bytes = platform::EncodeAnsi(c.text);
    EXPECT_EQ(bytes, c.bytes) << Hex(bytes);
  }
}

// ------------------------------------------------------------ CP932 decoding

struct DecodeCase {
  std::string_view bytes;
  std::u16string_view text;
};

const DecodeCase kDecodeCases[] = {
    {""sv, u""},
    {"hk 2.5\\~"sv, u"hk 2.5\\~"},
    {"a\0b"sv, u"a\0b"sv},
    {"\xA1\xB1\xB2\xDF"sv, u"\uFF61\uFF71\uFF72\uFF9F"},
    {"\x90\xFC\x90\x46"sv, u"\u7DDA\u8272"},
    {"\x81\x60\x81\x61\x81\x7C\x81\x5C\x81\x50"sv, u"\uFF5E\u2225\uFF0D\u2015\uFFE3"},
    {"\x87\x54\xFA\x4A\xED\x40\xFA\x5C"sv, u"\u2160\u2160\u7E8A\u7E8A"},  // both codes read
    {"\xF0\x40"sv, u"\uE000"},
    // A lead byte with no trail byte after it: one U+FFFD for the lead byte,
    // and the next byte is read on its own.
    {"\x81"sv, u"\uFFFD"},
    {"ab\x81"sv, u"ab\uFFFD"},
    {"\x81 "sv, u"\uFFFD "},
    {"\x81\x7F"sv, u"\uFFFD\u007F"},
    {"\x81\x0D\x0A"sv, u"\uFFFD\r\n"},
    {"\x81\xFD"sv, u"\uFFFD\uFFFD"},
    {"\x81\x82\xA0"sv, u"\u2260\uFFFD"},  // 81 82 is a pair; A0 is then a byte of its own
    // Bytes that start nothing.
    {"\xFD"sv, u"\uFFFD"},
    {"\xFD"
     "a"sv,
     u"\uFFFDa"},
    {"\x80\xA0\xFE\xFF"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    // A lead and trail pair that CP932 leaves unassigned: one U+FFFD.
    {"\x85\x40"sv, u"\uFFFD"},
    {"\x85\x40"
     "a"sv,
     u"\uFFFDa"},
    {"\xEF\x40\x82\xA0"sv, u"\uFFFD\u3042"},
};

TEST(Cp932, DecodeTable) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(Hex(c.bytes));
    const std::u16string text = platform::DecodeAnsi(c.bytes);
    EXPECT_EQ(text, c.text) << Units(text);
  }
}

// Every unit that is written as bytes reads back as itself; everything else
// is one '?'.
TEST(Cp932, EveryWrittenCharacterReadsBack) {
  int written = 0;
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::u16string text(1, static_cast<char16_t>(c));
    const std::string bytes = platform::EncodeAnsi(text);
    if (bytes == "?" && c != u'?') continue;
    ASSERT_TRUE(bytes.size() == 1 || bytes.size() == 2) << static_cast<int>(c);
    ASSERT_EQ(platform::DecodeAnsi(bytes), text) << static_cast<int>(c) << " " << Hex(bytes);
    ++written;
  }
  // At least ASCII, 63 half-width katakana, the 6879 characters of JIS X 0208
  // and the 1880 of the user-defined area.
  EXPECT_GE(written, 128 + 63 + 6879 + 1880);
}

// Every byte pair that reads as a character other than U+FFFD is written
// back as bytes that read as the same character.
TEST(Cp932, EveryReadCharacterIsWrittenBack) {
  int pairs = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string text = platform::DecodeAnsi(bytes);
      if (text == u"\uFFFD") continue;
      ASSERT_EQ(text.size(), 1u) << Hex(bytes);
      ASSERT_EQ(platform::DecodeAnsi(platform::EncodeAnsi(text)), text) << Hex(bytes);
      ++pairs;
    }
  }
  EXPECT_GE(pairs, 6879 + 1880);
}

// glibc's CP932 stands for the code page; without it nothing is converted.
TEST(Cp932, TablesAreBuiltFromIconv) {
  EXPECT_FALSE(platform::AnsiIsUtf8());
  EXPECT_TRUE(platform::AnsiReady());
}

// -------------------------------------------------------------------- Files

TEST(Files, WriteReadRemove) {
  testsupport::TempDir dir;
  const std::u16string fn = dir.file16("JWC_TEMP.TXT");
  const std::string bytes("hd\r\n\0\xFF\x81\r\n", 9);
  ASSERT_EQ(platform::WriteFileBytes(fn, bytes), kWritten);
  EXPECT_TRUE(platform::FileExists(fn));
  EXPECT_EQ(testsupport::ReadBytes(dir.file("JWC_TEMP.TXT")), bytes);
  std::string read = "old";
  ASSERT_TRUE(platform::ReadFileBytes(fn, read));
  EXPECT_EQ(read, bytes);
  EXPECT_TRUE(platform::RemoveFile(fn));
  EXPECT_FALSE(platform::FileExists(fn));
  EXPECT_FALSE(platform::RemoveFile(fn));
  EXPECT_FALSE(platform::ReadFileBytes(fn, read));
  EXPECT_TRUE(read.empty());
}

TEST(Files, WriteReplacesAndTruncates) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.file("a.txt"), std::string(10000, 'x'));
  ASSERT_EQ(platform::WriteFileBytes(dir.file16("a.txt"), "hq\r\n"), kWritten);
  EXPECT_EQ(testsupport::ReadBytes(dir.file("a.txt")), "hq\r\n");
  ASSERT_EQ(platform::WriteFileBytes(dir.file16("a.txt"), ""), kWritten);
  EXPECT_TRUE(platform::FileExists(dir.file16("a.txt")));
  EXPECT_EQ(fs::file_size(dir.file("a.txt")), 0u);
}

TEST(Files, LargeFileWholly) {
  testsupport::TempDir dir;
  std::string bytes;
  for (int k = 0; k < 200000; ++k) {
    bytes += ' ';
    bytes += std::to_string(k);
    bytes += " 0 100 100\r\n";
  }
  ASSERT_EQ(platform::WriteFileBytes(dir.file16("big.txt"), bytes), kWritten);
  std::string read;
  ASSERT_TRUE(platform::ReadFileBytes(dir.file16("big.txt"), read));
  EXPECT_EQ(read, bytes);
}

TEST(Files, EmptyFileReadsAsNoBytes) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.file("e.txt"), "");
  std::string read = "old";
  EXPECT_TRUE(platform::FileExists(dir.file16("e.txt")));
  EXPECT_TRUE(platform::ReadFileBytes(dir.file16("e.txt"), read));
  EXPECT_TRUE(read.empty());
}

TEST(Files, ADirectoryIsNotAFile) {
  testsupport::TempDir dir;
  fs::create_directory(dir.file("sub"));
  const std::u16string sub = dir.file16("sub");
  std::string read;
  EXPECT_FALSE(platform::FileExists(sub));
  EXPECT_FALSE(platform::ReadFileBytes(sub, read));
  EXPECT_EQ(platform::WriteFileBytes(sub, "x"), kUntouched);
  EXPECT_FALSE(platform::RemoveFile(sub));
  EXPECT_TRUE(fs::is_directory(dir.file("sub")));
}

TEST(Files, SymbolicLinks) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.file("target.txt"), "hq\r\n");
  fs::create_directory(dir.file("sub"));
  fs::create_symlink(dir.file("target.txt"), dir.file("to-file"));
  fs::create_directory_symlink(dir.file("sub"), dir.file("to-dir"));
  fs::create_symlink(dir.file("missing.txt"), dir.file("dangling"));
  EXPECT_TRUE(platform::FileExists(dir.file16("to-file")));
  EXPECT_FALSE(platform::FileExists(dir.file16("to-dir")));
  EXPECT_FALSE(platform::FileExists(dir.file16("dangling")));
  std::string read;
  EXPECT_TRUE(platform::ReadFileBytes(dir.file16("to-file"), read));
  EXPECT_EQ(read, "hq\r\n");
  // Removing a link removes the link, never what it leads to.
  EXPECT_FALSE(platform::RemoveFile(dir.file16("to-dir")));
  EXPECT_TRUE(fs::is_symlink(dir.file("to-dir")));
  EXPECT_TRUE(platform::RemoveFile(dir.file16("to-file")));
  EXPECT_FALSE(fs::is_symlink(dir.file("to-file")));
  EXPECT_EQ(testsupport::ReadBytes(dir.file("target.txt")), "hq\r\n");
  EXPECT_TRUE(platform::RemoveFile(dir.file16("dangling")));
  EXPECT_FALSE(fs::is_symlink(dir.file("dangling")));
}

TEST(Files, NothingUnderAFile) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.file("a.txt"), "x");
  const std::u16string under = dir.file16("a.txt/JWC_TEMP.TXT");
  std::string read;
  EXPECT_EQ(platform::WriteFileBytes(under, "hq\r\n"), kUntouched);
  EXPECT_FALSE(platform::FileExists(under));
  EXPECT_FALSE(platform::ReadFileBytes(under, read));
  EXPECT_FALSE(platform::RemoveFile(under));
  EXPECT_FALSE(platform::FileExists(dir.file16("a.txt/")));
  EXPECT_EQ(testsupport::ReadBytes(dir.file("a.txt")), "x");
}

TEST(Files, MissingDirectory) {
  testsupport::TempDir dir;
  const std::u16string fn = dir.file16("none/JWC_TEMP.TXT");
  std::string read;
  EXPECT_EQ(platform::WriteFileBytes(fn, "hq\r\n"), kUntouched);
  EXPECT_FALSE(platform::FileExists(fn));
  EXPECT_FALSE(platform::ReadFileBytes(fn, read));
  EXPECT_FALSE(platform::RemoveFile(fn));
  EXPECT_FALSE(fs::exists(dir.file("none")));
}

TEST(Files, EmptyPathAndNulInsideAPath) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.file("a"), "x");
  // A NUL would cut the name to that of another file.
  const std::u16string cut = dir.file16("a") + u'\0' + u"b";
  std::string read;
  for (const std::u16string& path : {std::u16string(), cut}) {
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_FALSE(platform::ReadFileBytes(path, read));
    EXPECT_EQ(platform::WriteFileBytes(path, "y"), kUntouched);
    EXPECT_FALSE(platform::RemoveFile(path));
  }
  EXPECT_EQ(testsupport::ReadBytes(dir.file("a")), "x");
}

TEST(Files, NonAsciiNamesAreUtf8OnDisk) {
  testsupport::TempDir dir;
  const std::u16string fn = dir.file16("x") + u"\u7DDA\u8272\U0001F600.dat";
  ASSERT_EQ(platform::WriteFileBytes(fn, "12\r\n"), kWritten);
  EXPECT_EQ(testsupport::ReadBytes(dir.file("x\xE7\xB7\x9A\xE8\x89\xB2\xF0\x9F\x98\x80.dat")),
            "12\r\n");
  EXPECT_TRUE(platform::RemoveFile(fn));
}

// Only a regular file is read or written: a device would swallow the answer
// or fail it, and a named pipe would wait for its other end for ever.
TEST(Files, DevicesAndPipesAreNoFiles) {
  testsupport::TempDir dir;
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  const std::u16string pipe16 = dir.file16("pipe");
  std::string read = "x";
  EXPECT_FALSE(platform::ReadFileBytes(pipe16, read));
  EXPECT_EQ(read, "");
  EXPECT_EQ(platform::WriteFileBytes(pipe16, "hq\r\n"), kUntouched);
  EXPECT_TRUE(fs::is_fifo(pipe));
  for (const char16_t* device : {u"/dev/full", u"/dev/null"}) {
    EXPECT_EQ(platform::WriteFileBytes(device, "hq\r\n"), kUntouched);
  }
}

TEST(Files, NoWriteIntoAReadOnlyDirectory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  testsupport::TempDir dir;
  fs::create_directory(dir.file("ro"));
  fs::permissions(dir.file("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(platform::WriteFileBytes(dir.file16("ro/a.txt"), "x"), kUntouched);
  fs::permissions(dir.file("ro"), fs::perms::owner_all);
}

// However a write ends, the file holds its old bytes or all the new ones.
// The answer goes into a new file beside it that then takes its place; where
// the folder refuses a new file, it is written in place and the old bytes
// are put back on a failure. A file size limit stands for a full disk: the
// write fails with EFBIG instead of ending the process.
struct WriteCase {
  const char* name;
  std::optional<std::string> old;  // nullopt: no file yet
  std::string bytes;
  rlim_t sizeLimit;  // 0: none
  bool inPlace;      // the folder refuses new files
  platform::WriteResult result;
  std::optional<std::string> after;  // nullopt: still no file
};

const WriteCase kWriteCases[] = {
    {"replaced", "old\r\n", "hd\r\nhq\r\n", 0, false, kWritten, "hd\r\nhq\r\n"},
    {"created", std::nullopt, "hq\r\n", 0, false, kWritten, "hq\r\n"},
    {"replacement cut by the limit", "old\r\n", "hd\r\nhq\r\n", 5, false, kUntouched, "old\r\n"},
    {"new file cut by the limit", std::nullopt, "hd\r\nhq\r\n", 5, false, kUntouched, std::nullopt},
    {"in place, shorter", std::string(10000, 'x'), "hq\r\n", 0, true, kWritten, "hq\r\n"},
    {"in place, longer", "old\r\n", "hd\r\nhq\r\n", 0, true, kWritten, "hd\r\nhq\r\n"},
    {"in place, cut by the limit, put back", "old\r\n", "hd\r\nhq\r\n", 5, true, kUntouched,
     "old\r\n"},
    // The old file is larger than the limit allows: only what was
    // overwritten goes back, which the limit does not refuse.
    {"in place, old file beyond the limit, put back", std::string(30, 'o'), std::string(40, 'n'),
     20, true, kUntouched, std::string(30, 'o')},
    {"in place, no file to write", std::nullopt, "hq\r\n", 0, true, kUntouched, std::nullopt},
};

TEST(Files, WriteLeavesTheOldBytesOrAllTheNewOnes) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    if (c.old) testsupport::WriteBytes(dir.file("a.txt"), *c.old);
    std::optional<testsupport::ClosedFolder> closed;
    if (c.inPlace) {
      closed.emplace(dir.path());
      if (!closed->closed()) GTEST_SKIP() << "this file system cannot make a folder immutable";
    }
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    if (c.sizeLimit != 0) small.rlim_cur = c.sizeLimit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const platform::WriteResult r = platform::WriteFileBytes(dir.file16("a.txt"), c.bytes);
    setrlimit(RLIMIT_FSIZE, &old);
    closed.reset();
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(fs::exists(dir.file("a.txt")), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(testsupport::ReadBytes(dir.file("a.txt")), *c.after);
    }
    EXPECT_EQ(Entries(dir.path()), c.after ? 1 : 0) << "a file is left beside it";
  }
}

// The new file takes the old one's permissions, and owner under root, and
// new files that ended runs left beside it go; a read-only file is never
// written, by root neither, as README promises.
TEST(Files, ReplacementKeepsPermissionsAndOwner) {
  testsupport::TempDir dir;
  const std::string a = dir.file("a.txt");
  testsupport::WriteBytes(a, "old\r\n");
  ASSERT_EQ(::chmod(a.c_str(), 0640), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(::chown(a.c_str(), 65534, 65534), 0);
  }
  testsupport::WriteBytes(dir.file("a.txt.0123456789abcdef.part"), "cut");
  testsupport::WriteBytes(dir.file("a.txt.fedcba9876543210.new"), "whole");
  ASSERT_EQ(platform::WriteFileBytes(dir.file16("a.txt"), "hq\r\n"), kWritten);
  EXPECT_EQ(testsupport::ReadBytes(a), "hq\r\n");
  EXPECT_EQ(Entries(dir.path()), 1);
  struct stat st {};
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (geteuid() == 0) {
    EXPECT_EQ(st.st_uid, 65534u);
  }

  ASSERT_EQ(::chmod(a.c_str(), 0444), 0);
  EXPECT_EQ(platform::WriteFileBytes(dir.file16("a.txt"), "hd\r\n"), kUntouched);
  EXPECT_EQ(testsupport::ReadBytes(a), "hq\r\n");
  EXPECT_EQ(Entries(dir.path()), 1);
}

// A link is followed: the file it leads to is replaced in its own folder,
// and the link stays.
TEST(Files, WriteThroughALink) {
  testsupport::TempDir dir;
  fs::create_directory(dir.file("other"));
  testsupport::WriteBytes(dir.file("other/target.txt"), "old\r\n");
  fs::create_symlink("other/target.txt", dir.file("link.txt"));
  ASSERT_EQ(platform::WriteFileBytes(dir.file16("link.txt"), "hq\r\n"), kWritten);
  EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
  EXPECT_EQ(testsupport::ReadBytes(dir.file("other/target.txt")), "hq\r\n");
  EXPECT_EQ(Entries(dir.file("other")), 1);
}

// A new file that a live write holds (here: its lock) is never touched by
// another write; leftovers that no write holds are removed.
TEST(Files, AWriteLeavesAnotherWritesNewFile) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.file("a.txt"), "old\r\n");
  const std::string live = dir.file("a.txt.0123456789abcdef.part");
  testsupport::WriteBytes(live, "");
  const int fd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(platform::WriteFileBytes(dir.file16("a.txt"), "hq\r\n"), kWritten);
  EXPECT_TRUE(fs::exists(live));
  ::close(fd);
  EXPECT_EQ(testsupport::ReadBytes(dir.file("a.txt")), "hq\r\n");
  EXPECT_EQ(platform::WriteFileBytes(dir.file16("a.txt"), "hd\r\n"), kWritten);
  EXPECT_EQ(Entries(dir.path()), 1);
}

// A whole new file that an ended run left beside a missing file is never
// put in its place: nothing tells it from an answer to an older selection.
// Looking leaves both as they are; the next write removes it.
TEST(Files, AnAnswerLeftBesideAMissingFileStaysOutOfPlace) {
  testsupport::TempDir dir;
  const std::u16string fn = dir.file16("a.txt");
  const std::string left = dir.file("a.txt.fedcba9876543210.new");
  testsupport::WriteBytes(left, "hd\r\n");
  EXPECT_EQ(platform::StatPath(fn), platform::PathState::Missing);
  EXPECT_FALSE(platform::FileExists(fn));
  EXPECT_FALSE(fs::exists(dir.file("a.txt")));
  EXPECT_EQ(testsupport::ReadBytes(left), "hd\r\n");
  ASSERT_EQ(platform::WriteFileBytes(fn, "hq\r\n"), kWritten);
  EXPECT_EQ(testsupport::ReadBytes(dir.file("a.txt")), "hq\r\n");
  EXPECT_EQ(Entries(dir.path()), 1);
}

// What stands at a path: only "not found" is missing.
TEST(Files, StatPathTellsMissingFromUnknown) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.file("a.txt"), "x");
  fs::create_directory(dir.file("sub"));
  using platform::PathState;
  struct Row {
    std::string path;
    PathState state;
  };
  const Row rows[] = {
      {"a.txt", PathState::File},         {"none.txt", PathState::Missing},
      {"none/a.txt", PathState::Missing}, {"a.txt/b", PathState::Missing},
      {"sub", PathState::NotAFile},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(platform::StatPath(dir.file16(r.path)), r.state);
  }
  if (geteuid() != 0) {
    // No right to look into the directory: the file may well be there.
    ASSERT_EQ(::chmod(dir.file("sub").c_str(), 0), 0);
    EXPECT_EQ(platform::StatPath(dir.file16("sub/a.txt")), PathState::Unknown);
    ::chmod(dir.file("sub").c_str(), 0755);
  }
}

// The first bytes of a file, no more.
TEST(Files, ReadUpToALimit) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.file("a.txt"), std::string(100000, 'x'));
  for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{4096},
                                  std::size_t{70000}, std::size_t{100000}, std::size_t{200000}}) {
    std::string read;
    ASSERT_TRUE(platform::ReadFileBytes(dir.file16("a.txt"), read, limit));
    EXPECT_EQ(read.size(), std::min<std::size_t>(limit, 100000)) << limit;
  }
}

// A name of the file system is bytes; any of them, UTF-8 or not, must lead
// back to the same file and never to another one.
TEST(Files, NamesThatAreNoUtf8) {
  testsupport::TempDir dir;
  for (const std::string name : {"\xFF\xFEplan", "a\xE7\xB7", "\xED\xA0\x80x", "\xC0\xAF"}) {
    SCOPED_TRACE(Hex(name));
    const std::u16string text = utf::NameToText(dir.path() + "/" + name);
    EXPECT_EQ(utf::TextToName(text), dir.path() + "/" + name);
    ASSERT_EQ(platform::WriteFileBytes(text, "hq\r\n"), kWritten);
    EXPECT_EQ(testsupport::ReadBytes(dir.path() + "/" + name), "hq\r\n");
    EXPECT_TRUE(platform::FileExists(text));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);
}

// ------------------------------------------------------ Process and keyboard

TEST(Process, ParamStr) {
  std::string argv0 = "/opt/linecolor";
  std::string colour = "5";
  std::string rule = "\xE2\x91\xA2";  // U+2462
  std::string bad =
      "a\xFF"
      "b";
  char* argv[] = {argv0.data(), colour.data(), rule.data(), bad.data(), nullptr};
  platform::SetCommandLine(4, argv);
  EXPECT_EQ(platform::ParamStr(0), u"/opt/linecolor");
  EXPECT_EQ(platform::ParamStr(1), u"5");
  EXPECT_EQ(platform::ParamStr(2), u"\u2462");
  EXPECT_EQ(platform::ParamStr(3), u"a\uFFFDb");
  EXPECT_EQ(platform::ParamStr(4), u"");
  EXPECT_EQ(platform::ParamStr(-1), u"");
  // The copy is the layer's own: the caller's strings may change.
  colour[0] = '9';
  EXPECT_EQ(platform::ParamStr(1), u"5");
  platform::SetCommandLine(1, argv);
  EXPECT_EQ(platform::ParamStr(1), u"");
  platform::SetCommandLine(0, nullptr);
  EXPECT_EQ(platform::ParamStr(0), u"");
}

// A missing parameter and an empty one both read as ""; only the count
// tells them apart.
TEST(Process, ParamCountTellsMissingFromEmpty) {
  const struct {
    std::vector<std::string> argv;
    int32_t count;
  } rows[] = {
      {{}, 0},
      {{"/opt/linecolor"}, 0},
      {{"/opt/linecolor", ""}, 1},
      {{"/opt/linecolor", "5", "", ""}, 3},
  };
  for (const auto& r : rows) {
    std::vector<std::string> copy = r.argv;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    platform::SetCommandLine(static_cast<int>(copy.size()), argv.data());
    EXPECT_EQ(platform::ParamCount(), r.count) << r.argv.size() << " arguments";
  }
}

TEST(Process, ExecutablePathIsThisProgram) {
  const std::u16string path = platform::ExecutablePath().value_or(u"");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0], u'/');
  EXPECT_EQ(fs::path(testsupport::ToUtf8(path)), fs::canonical("/proc/self/exe"));
  EXPECT_TRUE(platform::FileExists(path));
}

TEST(Process, ProgramDirectoryIsThatOfThisProgram) {
  const std::u16string path = platform::ExecutablePath().value_or(u"");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(platform::ProgramDirectory(), path.substr(0, path.rfind(u'/') + 1));
}

TEST(Process, ProgramDirectoryOfAPathIsItsDirectoryPart) {
  const struct {
    std::optional<std::u16string> program;
    std::optional<std::u16string> directory;
  } cases[] = {
      {u"/opt/tools/linecolor", u"/opt/tools/"},
      {u"/linecolor", u"/"},
      {u"/opt/a\\b", u"/opt/"},  // a backslash is part of a name here
      {u"linecolor", std::nullopt},
      {std::nullopt, std::nullopt},  // where the program is is unknown
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ProgramDirectory(c.program), c.directory)
        << testsupport::ToUtf8(c.program.value_or(u"(none)"));
  }
}

TEST(Keyboard, EscapeIsNeverDown) { EXPECT_FALSE(platform::EscapeDown()); }

}  // namespace
