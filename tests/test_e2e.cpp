// The built program, run the way the host runs it: copied into a fresh
// directory with JWC_TEMP.TXT (and a position file) beside it, started with
// the two parameters from another working directory; then the bytes left
// behind are compared with answers worked out by hand (tests/fixtures/e2e).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/Bom.h"
#include "tests/support/CaseName.h"
#include "tests/support/Installed.h"
#include "tests/support/Support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CaseName;
using testsupport::FixturePath;
using testsupport::Installed;
using testsupport::kBom;
using testsupport::kDefaultDat;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

std::string Utf16LE(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

struct AnswerCase {
  const char* name;
  const char* input;  // fixture copied to JWC_TEMP.TXT; nullptr: none
  std::vector<std::string> args;
  const char* expected;  // fixture with the answer
};

const AnswerCase kAnswerCases[] = {
    {"rule 1, a text keeps its type", "selection.cp932.in", {"2", "1"}, "mode1.cp932.expected"},
    {"rule 2", "selection.cp932.in", {"5", "2"}, "mode2.cp932.expected"},
    {"rule 3", "selection.cp932.in", {"9", "3"}, "mode3.cp932.expected"},
    {"rule 4 with colour 10", "selection.cp932.in", {"10", "4"}, "mode4.cp932.expected"},
    {"rule 5", "selection.cp932.in", {"8", "5"}, "mode5.cp932.expected"},
    {"mode 0", "selection.cp932.in", {"5", "0"}, "unchanged.cp932.expected"},
    {"mode 6", "selection.cp932.in", {"5", "6"}, "unchanged.cp932.expected"},
    {"mode minus 1", "selection.cp932.in", {"5", "-1"}, "unchanged.cp932.expected"},
    {"mode not a number", "selection.cp932.in", {"5", "x"}, "unchanged.cp932.expected"},
    {"mode missing", "selection.cp932.in", {"5"}, "unchanged.cp932.expected"},
    {"no parameters", "selection.cp932.in", {}, "unchanged.cp932.expected"},
    {"hexadecimal mode $3", "selection.cp932.in", {"9", "$3"}, "mode3.cp932.expected"},
    {"hexadecimal mode 0x3", "selection.cp932.in", {"9", "0x3"}, "mode3.cp932.expected"},
    {"hexadecimal colour $A", "selection.cp932.in", {"$A", "4"}, "mode4.cp932.expected"},
    {"colour missing", "selection.cp932.in", {"", "1"}, "mode1-colour0.cp932.expected"},
    {"colour not a number", "selection.cp932.in", {"red", "1"}, "mode1-colour0.cp932.expected"},
    {"further parameters ignored", "selection.cp932.in", {"2", "1", "7"}, "mode1.cp932.expected"},
    {"UTF-8 with mark in, UTF-8 out", "selection.utf8.in", {"2", "1"}, "mode1.utf8.expected"},
    {"UTF-16 LE in, ANSI out", "selection.utf16le.in", {"2", "1"}, "mode1.cp932.expected"},
    {"UTF-16 BE with CR lines in, ANSI out",
     "selection.utf16be.in",
     {"5", "2"},
     "mode2.cp932.expected"},
    // What a rule does not select comes back as it was: block insertions,
    // polylines as one polyline, a dimension's line and value each on its
    // own layer with its own pen and marks.
    {"block insertions kept, names whole", "blocks.cp932.in", {"6", "4"}, "blocks.cp932.expected"},
    {"polylines kept", "polylines.cp932.in", {"6", "1"}, "polylines.cp932.expected"},
    {"dimension parts on their own layers",
     "dimensions.cp932.in",
     {"6", "1"},
     "dimensions.cp932.expected"},
    {"exchange file missing", nullptr, {"2", "1"}, "opening-only.expected"},
    {"exchange file empty", "empty.in", {"2", "1"}, "opening-only.expected"},
};

// gtest shows a case by its name.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class Answer : public testing::TestWithParam<AnswerCase> {};

TEST_P(Answer, MatchesTheAnswerWorkedOutByHand) {
  const AnswerCase& c = GetParam();
  Installed app;
  if (c.input != nullptr) app.PutFixture(c.input, app.Temp());
  ASSERT_EQ(app.Run(c.args), 0);
  EXPECT_EQ(ReadBytes(app.Temp()), ReadBytes(FixturePath(c.expected)));
  EXPECT_EQ(ReadBytes(app.Dat()), kDefaultDat);
  EXPECT_TRUE(app.WorkDirUntouched());
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Answer, testing::ValuesIn(kAnswerCases), CaseName<AnswerCase>);

struct PositionCase {
  const char* name;
  std::optional<std::string> before;  // nullopt: no position file
  std::string after;
};

const PositionCase kPositionCases[] = {
    {"none", std::nullopt, kBom + "50\r\n50\r\n"},
    {"left only", "120", kBom + "120\r\n50\r\n"},
    {"first line not a number", "abc\r\n", kBom + "0\r\n50\r\n"},
    {"third line dropped", "10\r\n20\r\n30\r\n", kBom + "10\r\n20\r\n"},
    {"UTF-8 with mark", kBom + "-15\r\n7\r\n", kBom + "-15\r\n7\r\n"},
    {"UTF-16 LE with mark", "\xFF\xFE" + Utf16LE(u"300\r\n400\r\n"), kBom + "300\r\n400\r\n"},
    // A NUL is no line end and does not end the text: the first line is no
    // number, the second is read.
    {"NUL in the first line",
     std::string("1\0"
                 "2\r\n3",
                 6),
     kBom + "0\r\n3\r\n"},
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class Position : public testing::TestWithParam<PositionCase> {};

TEST_P(Position, IsRestoredAndSavedAsTwoLines) {
  const PositionCase& c = GetParam();
  Installed app;
  app.PutFixture("selection.cp932.in", app.Temp());
  if (c.before) WriteBytes(app.Dat(), *c.before);
  ASSERT_EQ(app.Run({"2", "1"}), 0);
  EXPECT_EQ(ReadBytes(app.Dat()), c.after);
  EXPECT_EQ(ReadBytes(app.Temp()), ReadBytes(FixturePath("mode1.cp932.expected")));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Position, testing::ValuesIn(kPositionCases),
                         CaseName<PositionCase>);

// A position file that cannot be written does not stop the answer.
TEST(EndToEnd, UnwritablePositionFileLeavesTheAnswerIntact) {
  Installed app;
  app.PutFixture("selection.cp932.in", app.Temp());
  fs::create_directory(app.Dat());
  ASSERT_EQ(app.Run({"2", "1"}), 0);
  EXPECT_TRUE(fs::is_directory(app.Dat()));
  EXPECT_EQ(ReadBytes(app.Temp()), ReadBytes(FixturePath("mode1.cp932.expected")));
}

}  // namespace
