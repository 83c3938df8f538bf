// A whole exchange as the application runs it: read the host's file, write
// the opening commands and every entity back, save over the file.
#include <gtest/gtest.h>

#include <string>

#include <linecolor/fields/MyFunc.h>
#include "tests/support/FormRig.h"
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
    // The program's own sequences, as a run with no rule parameter: read,
    // the opening commands, every entity written back, saved.
    testsupport::FormRig rig;
    testsupport::WriteBytes(rig.TempPath(), input);
    rig.form->FormShow(nullptr);

    EXPECT_EQ(testsupport::ReadBytes(rig.TempPath()),
              Fixture(c.expected));
  }
}

}  // namespace
