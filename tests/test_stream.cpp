// The exchange file read as a stream: the receiver gets the records the
// model would keep, and the answer made as the file is read has the bytes
// of the answer written from the model read whole, wherever the file gives
// its settings. Escape and every failure leave the file as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/exchange/JwwStream.h>
#include <linecolor/fields/MyFunc.h>
#include "tests/support/Bom.h"
#include "tests/support/FailingAlloc.h"
#include "tests/support/HostSelection.h"
#include "tests/support/Support.h"

using namespace std::string_literals;

namespace {

using linecolor::TAnswerState;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// A change that reads the file's settings: entities on the current layer
// group take the colour of text type 1 plus the current layer, texts the
// type of the current one. Every setting it reads may come late.
struct TTestChange {
  const TJGdata& s;
  template <class Kind, class Rec>
  void operator()(Kind, Rec& r) const {
    if (r.att.LGrp == s.CurLGrp) r.att.Col = s.Mojisyu[1].C + s.CurLay;
    if constexpr (Kind::kCode == KIND_TEXT) r.cn = s.CurMjs;
  }
};

// The answer of the model read whole: read, opening, the change, the kept
// write-back, saved. Without a selection there is no file.
std::string WholeModelAnswer(const std::optional<std::string>& selection) {
  TempDir dir;
  const std::string path = dir.file("JWC_TEMP.TXT");
  if (selection) WriteBytes(path, *selection);
  TJGdata d;
  d.OpenTempFile(testsupport::FromUtf8(path));
  d.S_Opening();
  const TTestChange change{d};
  kinds::ForEachKind([&](auto k) {
    for (auto& r : kinds::InUse<decltype(k)>(d)) change(k, r);
  });
  EXPECT_EQ(d.S_EntAllKept(-1, -1, -1, -1, -1, -1, -1, 0), TJGdata::TWriteBack::Written);
  EXPECT_TRUE(d.SaveTempFile(testsupport::FromUtf8(path)));
  return ReadBytes(path);
}

// The same selection answered as a stream, in a folder of its own.
struct TStreamed {
  explicit TStreamed(const std::optional<std::string>& given)
      : selection(given.value_or(std::string())) {
    if (given) WriteBytes(path, *given);
  }
  TAnswerState Answer() {
    auto change = linecolor::SinkOf(TTestChange{out});
    linecolor::TJwwAnswer answer = linecolor::AnswerTempFile(out, fn, change);
    const TAnswerState state = answer.State();
    read = answer.Read();
    return state == TAnswerState::Ready ? answer.Commit() : state;
  }
  // The file holds the host's selection and nothing is left beside it.
  void ExpectUntouched() const {
    EXPECT_TRUE(ReadBytes(path) == selection) << "the file changed";
    EXPECT_TRUE(testsupport::LeftBeside(path).empty());
  }

  std::string selection;
  TempDir dir;
  std::string path = dir.file("JWC_TEMP.TXT");
  std::u16string fn = testsupport::FromUtf8(path);  // made before any allocation fails
  TJGdata out;
  TJGdata::TTempRead read = TJGdata::TTempRead::Missing;
};

// Entities of every common kind, n of them, with a polyline among them.
std::string Entities(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) {
    const std::string x = std::to_string(k % 997);
    switch (k % 6) {
      case 0:
        s += "ci " + x + " 0 5\r\n";
        break;
      case 1:
        s += "ch " + x + " 0 1 0 \"\x95\xB6\x8E\x9A " + x + "\r\n";
        break;
      case 2:
        s += "pl\r\n0 0 " + x + " 1\r\n" + x + " 1 2 2\r\n#\r\n";
        break;
      case 3:
        s += "ly" + std::to_string(k % 16) + "\r\n" + x + " 0 1 1\r\n";
        break;
      case 4:
        s += "sl 0 0 " + x + " 0 1 1\r\n";
        break;
      default:
        s += "msg\r\n0 0 " + x + " 0\r\ncs 0 1 1 0 \"\r\n";
        break;
    }
  }
  return s;
}

// A CP932 selection: header, `first` entities, the line `late`, then
// `rest` entities.
std::string WithLate(const std::string& late, int first = 1000, int rest = 1000) {
  return "hcc 4 5 6 7 8 9 1 2 3 4\r\nlg2\r\nly3\r\nlc1\r\nlt1\r\nlw1\r\ncn2\r\ncn\"$Sorvik\r\n" +
         Entities(first) + late + Entities(rest);
}

std::string Fixture(const std::string& name) { return ReadBytes(FIXTURE_DIR "/" + name); }

TEST(Stream, ReceiverGetsWhatTheModelKeeps) {
  const std::string bytes =
      testsupport::kBom + testsupport::ToUtf8(testsupport::HostSelection(11, 300));
  TempDir dir;
  const std::string path = dir.file("JWC_TEMP.TXT");
  WriteBytes(path, bytes);
  TJGdata model;
  ASSERT_TRUE(model.OpenTempFile(testsupport::FromUtf8(path)));
  // Each record, by its kind's call, in the order of the model's index.
  int32_t i = 0;
  auto sink = linecolor::SinkOf([&](auto kind, auto& r) {
    using Kind = decltype(kind);
    ASSERT_LT(i, model.EntN);
    const TJwwEntNo e = model.EntNo[static_cast<size_t>(i++)];
    ASSERT_EQ(e.yn, Kind::kCode) << "entity " << i;
    EXPECT_EQ(r, kinds::InUse<Kind>(model)[static_cast<size_t>(e.no)]) << "entity " << i;
  });
  TJGdata d;
  EXPECT_EQ(linecolor::ReadTempFile(d, testsupport::FromUtf8(path), sink),
            TJGdata::TTempRead::Read);
  EXPECT_EQ(i, model.EntN);
  EXPECT_EQ(d.EntN, 0);
  EXPECT_TRUE(d.MojiCode);
  EXPECT_EQ(d.CurLGrp, model.CurLGrp);
  EXPECT_EQ(d.CurFont, model.CurFont);
  EXPECT_EQ(d.Mojisyu, model.Mojisyu);
}

TEST(Stream, ReadThatFailsLeavesTheSettings) {
  TempDir dir;
  const std::string path = dir.file("JWC_TEMP.TXT");
  WriteBytes(path, WithLate("lg7\r\n"));
  TJGdata d;
  d.CurLGrp = 9;
  // Memory runs out past the line that would change the setting.
  int32_t records = 0;
  auto count = linecolor::SinkOf([&](auto, auto&) {
    if (++records == 1500) throw std::bad_alloc();
  });
  EXPECT_EQ(linecolor::ReadTempFile(d, testsupport::FromUtf8(path), count),
            TJGdata::TTempRead::NoMemory);
  EXPECT_EQ(records, 1500);
  EXPECT_EQ(d.CurLGrp, 9);
  EXPECT_EQ(d.LastRead(), TJGdata::TTempRead::NoMemory);
  EXPECT_EQ(linecolor::ReadTempFile(d, dir.file16("none.txt"), count), TJGdata::TTempRead::Missing);
  EXPECT_EQ(d.CurLGrp, 9);
}

// The property the program stands on: whatever the file, and wherever it
// gives its settings, the answer made as it is read is the answer of the
// model read whole, byte for byte.
TEST(Stream, AnswerHasTheBytesOfTheModelReadWhole) {
  const std::string big = [] {
    // Several pieces of the answer, a polyline across each piece's end.
    std::string s = "lg1\r\nly1\r\n";
    for (int k = 0; k < 250'000; ++k) s += "pl\r\n0 0 1 1\r\n1 1 2 2\r\n2 2 3 3\r\n#\r\n";
    return s;
  }();
  const struct {
    const char* name;
    std::optional<std::string> selection;
  } kCases[] = {
      {"every setting first", WithLate("")},
      {"no entity", "lg3\r\nly4\r\nhcc 9 9 9 9 9 9 9 9 9 9\r\n"},
      {"empty file", ""},
      {"missing file", std::nullopt},
      {"the first lg late", "ly1\r\n" + Entities(500) + "lg5\r\n" + Entities(500)},
      {"the first ly late", "lg1\r\n" + Entities(500) + "ly5\r\n" + Entities(500)},
      {"the first lc late", Entities(500) + "lc4\r\n" + Entities(500)},
      {"the first lt late", Entities(500) + "lt3\r\n" + Entities(500)},
      {"the first lw late", Entities(500) + "lw2\r\n" + Entities(500)},
      {"the first cn late", Entities(500) + "cn7\r\n" + Entities(500)},
      {"the font late", Entities(500) + "cn\"$Sorvik Mincho\r\n" + Entities(500)},
      {"text types late", WithLate("hcc 9 9 9 9 9 9 9 9 9 9\r\nhcw 1 2 3 4 5 6 7 8 9 10\r\n")},
      {"bz late", WithLate("bz\r\n")},
      // The reader joins a word across a double quote.
      {"bz after a double quote", WithLate("\"bz\r\n", 10'000, 100)},
      {"bz around a double quote", WithLate("b\"z\r\n", 10'000, 100)},
      {"a layer name late", WithLate("lyn3 Wall\r\n")},
      {"UTF-8 with settings late",
       testsupport::kBom + "lg1\r\n" + Entities(300) + "ly2\r\nch 0 0 1 0 \"\xE7\xB7\x9A\r\n"},
      {"NUL in the body", WithLate("lg9\r\nci 1 1 1\r\n\0ci 2 2 2\r\n"s, 300, 300)},
      {"several pieces", big},
      {"selection", Fixture("e2e/selection.cp932.in")},
      {"selection, UTF-8", Fixture("e2e/selection.utf8.in")},
      {"selection, UTF-16 LE", Fixture("e2e/selection.utf16le.in")},
      {"selection, UTF-16 BE", Fixture("e2e/selection.utf16be.in")},
      {"every kind", Fixture("e2e/every-kind.cp932.in")},
      {"blocks", Fixture("e2e/blocks.cp932.in")},
      {"polylines", Fixture("e2e/polylines.cp932.in")},
      {"dimensions", Fixture("e2e/dimensions.cp932.in")},
      {"mixed line ends", Fixture("read/mixed_eol.txt")},
      {"bad CP932", Fixture("read/bad_cp932.txt")},
      {"bad UTF-8", Fixture("read/bad_utf8.txt")},
      {"UTF-16 with a NUL", Fixture("read/utf16le_nul.txt")},
      {"the sample", ReadBytes(FIXTURE_DIR "/../../samples/JWC_TEMP.TXT")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string whole = WholeModelAnswer(c.selection);
    TStreamed s(c.selection);
    EXPECT_EQ(s.Answer(), TAnswerState::Saved);
    EXPECT_EQ(s.read, c.selection ? TJGdata::TTempRead::Read : TJGdata::TTempRead::Missing);
    EXPECT_TRUE(ReadBytes(s.path) == whole) << "the answers differ";
    EXPECT_TRUE(testsupport::LeftBeside(s.path).empty());
  }
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string bytes = testsupport::ToUtf8(testsupport::HostSelection(seed, 200));
    TStreamed s(bytes);
    EXPECT_EQ(s.Answer(), TAnswerState::Saved);
    EXPECT_TRUE(ReadBytes(s.path) == WholeModelAnswer(bytes)) << "the answers differ";
  }
}

int gPolls = 0;
int gPressAt = 0;
bool PressAt() { return ++gPolls >= gPressAt; }

// Escape at the first poll or once pieces are written, memory running out
// anywhere in the reading or the writing: the file as the host wrote it,
// nothing beside it.
TEST(Stream, EscapeAndEveryFailureLeaveTheFile) {
  const std::string selection = WithLate("lg9\r\n", 100'000, 100'000);
  for (const int press : {1, 1'500}) {
    SCOPED_TRACE("Escape at poll " + std::to_string(press));
    gPolls = 0;
    gPressAt = press;
    const EscProbe old = SetEscProbe(&PressAt);
    TStreamed s(selection);
    EXPECT_EQ(s.Answer(), TAnswerState::Escaped);
    SetEscProbe(old);
    s.ExpectUntouched();
  }
  for (const long n : {1L, 3L, 40L, 400L, 2'000L, 9'000L, 30'000L, 200'000L}) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    TStreamed s(selection);
    testsupport::FailAllocation(n);
    const TAnswerState state = s.Answer();
    const bool failed = testsupport::AllocationFailed();
    testsupport::FailAllocation(0);
    if (!failed) continue;
    EXPECT_EQ(state, TAnswerState::NoMemory);
    EXPECT_EQ(s.out.LastRead(), TJGdata::TTempRead::NoMemory);
    s.ExpectUntouched();
  }
}

}  // namespace
