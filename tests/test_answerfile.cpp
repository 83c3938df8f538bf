// The program's answer saved as it is written back, a piece at a time, and
// the file's bytes let go behind the reading: the same bytes as the whole
// answer, and the file as it was after Escape or a failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/fields/MyFunc.h>
#include "exchange/AnswerFile.h"
#include "exchange/JwwGaibuInternal.h"
#include "exchange/ModelView.h"
#include "fields/Escape.h"
#include "tests/support/FailingAlloc.h"
#include "tests/support/HostSelection.h"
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

// ---------------------------------------------------------------------------
// The answer written while the file is read

// A rule that reads the file's settings: entities on the current layer take
// the colour of text type 1, which "hcc" gives.
void TestRecolour(const TJGdata& s, const TModelView& m, TJwwEntNo e) {
  kinds::ForRecordAt(m, e, [&](auto& r) {
    if (r.att.Lay == s.CurLay) r.att.Col = s.Mojisyu[1].C;
  });
}

// The answer of the program's steps one after another: read, opening,
// rule, saved in pieces.
std::string AnswerAfterTheRead(const std::string& selection) {
  TRead r(selection);
  const TModelView m = TModelView::InUse(r.d);
  for (const TJwwEntNo e : m.entries) TestRecolour(r.d, m, e);
  EXPECT_EQ(SaveKeptAnswer(r.d, r.Path()), TAnswerSaved::Saved);
  return ReadBytes(r.path);
}

// The selection with every current value given before the first entity,
// or with one of them (or "bz", or the text types) only after some
// entities or at the end.
std::string WithHeader(const std::string& head, const std::string& late, bool utf8) {
  std::string s = Selection(utf8, false, true);
  const size_t body = s.find("ci ");
  s.insert(body, head);
  s.insert(s.find("ci ", s.size() / 2), late);
  return s;
}

const std::string kHead = "hcc 4 5 6 7 8 9 1 2 3 4\r\nlt2\r\nlw1\r\ncn$<Sorvik Mincho>\r\ncn3\r\n";

TEST(AnswerAsRead, SavesTheBytesOfTheAnswerWrittenAfterTheRead) {
  const struct {
    const char* name;
    std::string selection;
    bool alongside;  // the answer can be written before the end
  } kCases[] = {
      {"every setting first, CP932", WithHeader(kHead, "", false), true},
      {"every setting first, UTF-8", WithHeader(kHead, "", true), true},
      {"bz halfway", WithHeader(kHead, "bz\r\n", false), true},
      {"text types halfway", WithHeader(kHead, "hcc 9 9 9 9 9 9 9 9 9 9\r\n", false), true},
      {"no width line", WithHeader("cn$<Sorvik Mincho>\r\ncn3\r\nlt2\r\n", "", false), false},
      {"the font halfway", WithHeader("lw1\r\ncn3\r\nlt2\r\n", "cn$<Sorvik Mincho>\r\n", false),
       true},
      {"generated, every kind",
       testsupport::ToUtf8(testsupport::HostSelection(7, 40'000)) + "cn$<Sorvik>\r\n", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string after = AnswerAfterTheRead(c.selection);
    TempDir dir;
    const std::string path = dir.file("JWC_TEMP.TXT");
    WriteBytes(path, c.selection);
    TJGdata d;
    TReadAndAnswer read = ReadAndAnswer(d, testsupport::FromUtf8(path), TestRecolour);
    ASSERT_EQ(read.read, TJGdata::TTempRead::Read);
    ASSERT_TRUE(read.answer);
    EXPECT_EQ(read.alongside, c.alongside);
    EXPECT_EQ(FinishAnswer(*read.answer), TAnswerSaved::Saved);
    EXPECT_TRUE(ReadBytes(path) == after) << "the answers differ";
    EXPECT_TRUE(testsupport::LeftBeside(path).empty());
  }
}

TEST(AnswerAsRead, EscapeAfterPiecesLeavesTheSelection) {
  const std::string selection = WithHeader(kHead, "", false);
  TempDir dir;
  const std::string path = dir.file("JWC_TEMP.TXT");
  WriteBytes(path, selection);
  gPolls = 0;
  const EscProbe old = SetEscProbe(&LatePress);
  TJGdata d;
  TReadAndAnswer read = ReadAndAnswer(d, testsupport::FromUtf8(path), TestRecolour);
  const std::optional<TAnswerSaved> saved = FinishAnswer(*read.answer);
  SetEscProbe(old);
  EXPECT_TRUE(read.alongside);
  EXPECT_EQ(saved, TAnswerSaved::Escaped);
  EXPECT_TRUE(ReadBytes(path) == selection);
  EXPECT_TRUE(testsupport::LeftBeside(path).empty());
}

// Memory running out at the n-th allocation of either thread, while both
// run: no answer is saved, or the whole one; nothing is left beside.
TEST(AnswerAsRead, MemoryRunningOutOnEitherThreadSavesAllOrNothing) {
  const std::string selection = WithHeader(kHead, "", false);
  const std::string after = AnswerAfterTheRead(selection);
  for (const long n : {1L, 3L, 40L, 400L, 2'000L, 9'000L, 30'000L}) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    TempDir dir;
    const std::string path = dir.file("JWC_TEMP.TXT");
    WriteBytes(path, selection);
    TJGdata d;
    std::optional<TAnswerSaved> saved;
    testsupport::FailAllocation(n);
    try {
      TReadAndAnswer read = ReadAndAnswer(d, testsupport::FromUtf8(path), TestRecolour);
      if (read.answer) saved = FinishAnswer(*read.answer);
    } catch (const std::bad_alloc&) {
    }
    testsupport::FailAllocation(0);
    const std::string now = ReadBytes(path);
    EXPECT_TRUE(now == (saved == TAnswerSaved::Saved ? after : selection));
    EXPECT_TRUE(testsupport::LeftBeside(path).empty());
  }
}

// Polylines a file cannot give (numbers that do not rise, from a model
// built in code) stop the walk: the answer is then written from the whole
// model.
TEST(AnswerAsRead, PolylinesNotNumberedUpwardsStopTheWalk) {
  TJGdata d;
  d.A_Line(0, 0, 1, 0);
  d.A_Line(1, 0, 1, 1);
  d.EntLine[0].CrvNo = 2;
  d.EntLine[1].CrvNo = 1;
  const TModelView m = TModelView::InUse(d);
  const int32_t n = d.EntN;
  TJGdata out;
  EXPECT_EQ(WriteBackKeptAsRead(
                out, m, [n](int32_t i) { return i < n; }, [] { return true; }),
            std::nullopt);
  d.EntLine[1].CrvNo = 3;
  EXPECT_EQ(WriteBackKeptAsRead(
                out, m, [n](int32_t i) { return i < n; }, [] { return true; }),
            TJGdata::TWriteBack::Written);
}

// The reader tells its follower before the arrays it reads would move.
TEST(AnswerAsRead, AppendingTellsTheWatchBeforeTheArraysMove) {
  struct TStops final : TJGdata::TInternal::TWatch {
    std::vector<int32_t> at;
    const TJGdata* d = nullptr;
    void Counted(TJGdata&, std::size_t, std::size_t) override {}
    void Read(TJGdata&, std::size_t) override {}
    void Stop() override { at.push_back(d->EntLineN); }
  } watch;
  TJGdata d;
  watch.d = &d;
  TJGdata::TInternal::Running(d).Watch = &watch;
  for (int k = 0; k < 2'500; ++k) d.A_Line(0, 0, 1, k);
  TJGdata::TInternal::Running(d).Watch = nullptr;
  // Room for 1 000, 2 000, then 4 000 lines: the first, the 1 001st and the
  // 2 001st appends move them (EntNo grows alike).
  EXPECT_EQ(watch.at, (std::vector<int32_t>{0, 1000, 2000}));
}

}  // namespace
