// A whole exchange as the application runs it: read the host's file, write
// the opening commands and every entity back, save over the file.
#include <gtest/gtest.h>

#include <string>

#include "exchange/JwwGaibu.h"
#include "fields/MyFunc.h"
#include "tests/support/Support.h"

namespace {

bool NeverEscape() { return false; }

// Keeps the real keyboard out of the test and puts the probe back after it.
struct NoEscape {
  EscProbe old = SetEscProbe(&NeverEscape);
  ~NoEscape() { SetEscProbe(old); }
};

struct RoundTrip {
  const char* input;     // under fixtures/roundtrip
  const char* expected;  // worked out by hand
};

// utf8: marked UTF-8 with Japanese names, a text of leading blanks, a
// dimension, a solid of colour 10 and a block that is not written back.
// ansi: no mark, "bz", a polyline, free text type, no width lines.
const RoundTrip kCases[] = {
    {"utf8.in.txt", "utf8.expected.txt"},
    {"ansi.in.txt", "ansi.expected.txt"},
};

std::string Fixture(const char* name) {
  return testsupport::ReadBytes(std::string(FIXTURE_DIR) + "/roundtrip/" +
                                name);
}

TEST(RoundTrip, ReadWriteBackSave) {
  const NoEscape noEscape;
  for (const RoundTrip& c : kCases) {
    SCOPED_TRACE(c.input);
    const std::string input = Fixture(c.input);
    ASSERT_FALSE(input.empty());
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir.file("JWC_TEMP.TXT"), input);
    const std::u16string fn = dir.file16("JWC_TEMP.TXT");

    TJGdata d;
    d.OpenTempFile(fn);
    d.S_Init();
    d.SendMem(u"hd");
    d.S_LGrp(d.CurLGrp);
    d.S_Lay(d.CurLay);
    d.S_Col(d.CurCol, 0);
    d.S_PCol(d.CurCol, 0);
    d.S_Ltp(d.CurLtp, 0);
    d.S_Wid(d.CurWid);
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    d.SaveTempFile(fn);

    EXPECT_EQ(testsupport::ReadBytes(dir.file("JWC_TEMP.TXT")),
              Fixture(c.expected));
  }
}

}  // namespace
