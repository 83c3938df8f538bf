// Before the lines are interpreted, EntNo and the entity arrays get room for
// as many records as the lines can add, so that reading appends without
// moving them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include "fields/TextCodec.h"
#include "tests/Probe.h"
#include "tests/support/Support.h"

using P = TJGdataProbe;

namespace {

constexpr int kCopies = 2500;  // more than two blocks of 1000

// Where EntNo and each entity array keep their records.
std::vector<const void*> Storage(const TJGdata& d) {
  std::vector<const void*> at{d.EntNo.data()};
  kinds::ForEachKind([&](auto k) { at.push_back(decltype(k)::Array(d).data()); });
  return at;
}

// Reserves for body, then reads its lines one by one; true when EntNo and
// the arrays kept their storage throughout.
bool ReadsInPlace(TJGdata& d, const std::string& body) {
  ReserveForLines(d, body);
  const std::vector<const void*> before = Storage(d);
  bool stayed = true;
  ForEachLine(std::string_view(body), [&](std::string_view line) {
    P::ReadLine(d, testsupport::FromUtf8(std::string(line)));
    stayed = stayed && Storage(d) == before;
  });
  return stayed;
}

struct Row {
  const char* name;
  std::string line;  // repeated kCopies times
  int32_t kind;      // kind the line adds
};

}  // namespace

TEST(ReadReserve, ArraysDoNotMoveWhileReading) {
  const Row rows[] = {
      {"line", "1 2 3 4", KIND_LINE},
      {"circle", "ci 1 2 3", KIND_CIRC},
      {"arc", "ci 1 2 3 0 90 1 0", KIND_ARC},
      {"text", "ch 1 2 3 4 \"a b c d e f", KIND_TEXT},
      {"cs text", "cs 1 2 3 4 \"12", KIND_TEXT},
      {"point", "pt 1 2", KIND_PNT},
      {"mark", "pt 1 2 1 0 3", KIND_MARK},
      {"block", "BL 1 2 name", KIND_BLK},
      {"solid of two corners", "sl 0 0 1 0", KIND_SLD2},
      {"solid of three corners", "sl 0 0 1 0 1 1", KIND_SLD3},
      {"solid of four corners", "sl 0 0 1 0 1 1 0 1", KIND_SLD4},
      {"round solid C", "sc 0 0 1 1 0 0 360 0", KIND_SLDC},
      {"round solid E", "se 0 0 1 1 0 0 360 0", KIND_SLDE},
      {"round solid O", "so 0 0 2 1 0 0 360 1", KIND_SLDO},
      {"round solid G", "sg 0 0 2 1 0 0 360 1", KIND_SLDG},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string body = "hk 0\r\nlg1\r\n";
    for (int i = 0; i < kCopies; ++i) body += r.line + (i % 2 == 0 ? "\r\n" : "\n");
    TJGdata d;
    EXPECT_TRUE(ReadsInPlace(d, body));
    ASSERT_EQ(d.EntN, kCopies);
    EXPECT_EQ(d.EntNo[kCopies - 1].yn, r.kind);
  }
}

// A "cs" line after "msg" and a line completes a dimension, not a text.
TEST(ReadReserve, DimensionsDoNotMoveWhileReading) {
  std::string body;
  for (int i = 0; i < kCopies; ++i) body += "msg\r\n0 0 5 0\r\ncs 1 2 3 4 \"5\r\n";
  TJGdata d;
  EXPECT_TRUE(ReadsInPlace(d, body));
  EXPECT_EQ(d.EntDimN, kCopies);
  EXPECT_EQ(d.EntTextN, 0);
}

// Lines after a NUL are never read, so they get no room either; the lines
// of a UTF-8 file count like those of an ANSI one.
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
  EXPECT_GE(d.EntLine.capacity(), 1200u);
  EXPECT_LT(d.EntLine.capacity(), 5000u);
}
