// Before the lines are interpreted, EntNo and the entity arrays get room for
// as many records as the lines can add, so that they never move while the
// file is read: after reading, an array's room is that bound plus the block
// of 999 and no doubling has happened.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "tests/support/Support.h"

namespace {

constexpr int kCopies = 2500;  // more than two blocks of 1000

struct Row {
  const char* name;
  std::string line;  // repeated kCopies times
  // Bound per kind worked out from the rule order, and the count read.
  std::vector<std::pair<int32_t, int64_t>> bound;  // (kind, lines that may add it)
  int32_t kind;                                     // kind the line does add
};

size_t Capacity(const TJGdata& d, int32_t kind) {
  switch (kind) {
    case KIND_LINE: return d.EntLine.capacity();
    case KIND_CIRC: return d.EntCirc.capacity();
    case KIND_ARC: return d.EntArc.capacity();
    case KIND_TEXT: return d.EntText.capacity();
    case KIND_PNT: return d.EntPnt.capacity();
    case KIND_MARK: return d.EntMark.capacity();
    case KIND_DIM: return d.EntDim.capacity();
    case KIND_SLD2: return d.EntSld2.capacity();
    case KIND_SLD3: return d.EntSld3.capacity();
    case KIND_SLD4: return d.EntSld4.capacity();
    case KIND_SLDC: return d.EntSldC.capacity();
    default: return 0;
  }
}

TEST(ReadReserve, RoomForWhatTheLinesCanAdd) {
  const Row rows[] = {
      // A coordinate line: four tokens, any word.
      {"line", "1 2 3 4", {{KIND_LINE, kCopies}}, KIND_LINE},
      // "ci" with four tokens is a circle, but n = 4 also fits rule 46.
      {"circle", "ci 1 2 3", {{KIND_CIRC, kCopies}, {KIND_LINE, kCopies}}, KIND_CIRC},
      {"arc", "ci 1 2 3 0 90 1 0", {{KIND_ARC, kCopies}}, KIND_ARC},
      {"text", "ch 1 2 3 4 \"a b c d e f", {{KIND_TEXT, kCopies}}, KIND_TEXT},
      // "cs" may complete a dimension.
      {"cs text", "cs 1 2 3 4 \"12", {{KIND_TEXT, kCopies}, {KIND_DIM, kCopies}}, KIND_TEXT},
      {"point", "pt 1 2", {{KIND_PNT, kCopies}}, KIND_PNT},
      {"mark", "pt 1 2 1 0 3", {{KIND_MARK, kCopies}}, KIND_MARK},
      // Four distinct corners: could be kept as two, three or four.
      {"solid",
       "sl 0 0 1 0 1 1 0 1",
       {{KIND_SLD2, kCopies}, {KIND_SLD3, kCopies}, {KIND_SLD4, kCopies}},
       KIND_SLD4},
      {"round solid", "sc 0 0 1 1 0 0 360 0", {{KIND_SLDC, kCopies}}, KIND_SLDC},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    testsupport::TempDir dir;
    std::string file = "hk 0\r\nlg1\r\n";
    for (int i = 0; i < kCopies; ++i) file += r.line + (i % 2 == 0 ? "\r\n" : "\n");
    testsupport::WriteBytes(dir.file("JWC_TEMP.TXT"), file);
    TJGdata d;
    d.OpenTempFile(dir.file16("JWC_TEMP.TXT"));
    EXPECT_EQ(d.EntN, kCopies);
    EXPECT_EQ(d.EntNo.capacity(), static_cast<size_t>(kCopies + 999));
    for (const auto& [kind, lines] : r.bound)
      EXPECT_EQ(Capacity(d, kind), static_cast<size_t>(lines + 999)) << "kind " << kind;
    EXPECT_EQ(d.EntNo.back().yn, 0);  // beyond the count: empty entries
    EXPECT_EQ(d.EntNo[kCopies - 1].yn, r.kind);
  }
}

// Lines after a NUL are never read, and lines of the UTF-8 file count alike.
TEST(ReadReserve, StopsAtNulAndCountsUtf8) {
  testsupport::TempDir dir;
  std::string file = "\xEF\xBB\xBF";
  for (int i = 0; i < 1200; ++i) file += "1 2 3 4\r\n";
  file += std::string(1, '\0');
  for (int i = 0; i < 5000; ++i) file += "1 2 3 4\r\n";
  testsupport::WriteBytes(dir.file("JWC_TEMP.TXT"), file);
  TJGdata d;
  d.OpenTempFile(dir.file16("JWC_TEMP.TXT"));
  EXPECT_EQ(d.EntLineN, 1200);
  EXPECT_EQ(d.EntLine.capacity(), 1200u + 999u);
}

}  // namespace
