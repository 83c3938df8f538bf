// The program's answer saved as it is written back, a piece at a time, and
// the file's bytes let go behind the reading: the same bytes as the whole
// answer, and the file as it was after Escape or a failure.
#include <gtest/gtest.h>

#include <string>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/fields/MyFunc.h>
#include "exchange/AnswerFile.h"
#include "fields/Escape.h"
#include "tests/support/FailingAlloc.h"
#include "tests/support/Support.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// A selection whose answer takes several pieces: circles, a layer change now
// and then, and a text every thousand entities, which CP932 cannot keep
// when it carries an accented letter (the buffer then keeps its lines in
// UTF-8, the saved answer does not).
std::string Selection(bool utf8, bool bz, bool accented) {
  std::string s = utf8 ? "\xEF\xBB\xBF" : "";
  if (bz) s += "bz\r\n";
  s += "lg1\r\nly2\r\nlc3\r\n";
  const std::string text = accented ? "ch 0 0 1 0 \"caf\xC3\xA9 at the corner\r\n"
                                    : "ch 0 0 1 0 \"a text of its own length\r\n";
  for (int k = 0; k < 800'000; ++k) {
    if (k % 1000 == 0) s += text;
    if (k % 5000 == 0) s += "ly" + std::to_string(k / 5000 % 16) + "\r\n";
    s += "ci " + std::to_string(k % 997) + " 0 5\r\n";
  }
  return s;
}

// The selection in a folder of its own, read, the opening written.
struct TRead {
  explicit TRead(const std::string& selection) {
    WriteBytes(path, selection);
    EXPECT_TRUE(d.OpenTempFile(Path()));
    d.S_Opening();
  }
  std::u16string Path() const { return testsupport::FromUtf8(path); }

  TempDir dir;
  std::string path = dir.file("JWC_TEMP.TXT");
  TJGdata d;
};

// The answer made whole and saved as authors save it.
std::string WholeAnswer(const std::string& selection) {
  TRead r(selection);
  EXPECT_EQ(r.d.S_EntAllKept(-1, -1, -1, -1, -1, -1, -1, 0), TJGdata::TWriteBack::Written);
  EXPECT_TRUE(r.d.SaveTempFile(r.Path()));
  return ReadBytes(r.path);
}

TEST(AnswerFile, InPiecesSavesTheBytesOfTheWholeAnswer) {
  const struct {
    const char* name;
    bool utf8, bz, accented;
  } kCases[] = {
      {"CP932", false, false, false},
      {"CP932, a text it cannot keep", false, true, true},
      {"UTF-8", true, false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string selection = Selection(c.utf8, c.bz, c.accented);
    const std::string whole = WholeAnswer(selection);
    ASSERT_GT(whole.size(), std::size_t{8} << 20);  // three pieces
    TRead r(selection);
    EXPECT_EQ(SaveKeptAnswer(r.d, r.Path()), TAnswerSaved::Saved);
    EXPECT_TRUE(ReadBytes(r.path) == whole) << "the answers differ";
    EXPECT_TRUE(testsupport::LeftBeside(r.path).empty());
  }
}

int gPolls = 0;
// Escape once the write-back is well past its first piece.
bool LatePress() { return ++gPolls >= 6000; }

TEST(AnswerFile, EscapeAfterPiecesLeavesTheSelection) {
  const std::string selection = Selection(false, false, false);
  TRead r(selection);
  gPolls = 0;
  const EscProbe old = SetEscProbe(&LatePress);
  const TAnswerSaved saved = SaveKeptAnswer(r.d, r.Path());
  SetEscProbe(old);
  EXPECT_EQ(saved, TAnswerSaved::Escaped);
  EXPECT_GE(gPolls, 6000);
  EXPECT_TRUE(ReadBytes(r.path) == selection);
  EXPECT_TRUE(testsupport::LeftBeside(r.path).empty());
}

// Memory that runs out deep in the reading, after the pages of the bytes
// read so far were given back: the model stays as it was, and the file
// reads whole again.
TEST(AnswerFile, ReadFailingAfterBytesWereLetGoKeepsTheModel) {
  const std::string selection = Selection(false, false, false);
  TempDir dir;
  const std::string path = dir.file("JWC_TEMP.TXT");
  WriteBytes(path, selection);
  WriteBytes(dir.file("small.txt"), "ci 1 2 3\r\n");
  TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(testsupport::FromUtf8(dir.file("small.txt"))));
  // Each text past the small-string room takes an allocation of its own.
  testsupport::FailAllocation(500, 40);
  EXPECT_FALSE(d.OpenTempFile(testsupport::FromUtf8(path)));
  testsupport::FailAllocation(0);
  EXPECT_EQ(d.LastRead(), TJGdata::TTempRead::NoMemory);
  EXPECT_EQ(d.EntN, 1);
  EXPECT_TRUE(ReadBytes(path) == selection);
  ASSERT_TRUE(d.OpenTempFile(testsupport::FromUtf8(path)));
  EXPECT_GT(d.EntN, 800'000);
}

}  // namespace
