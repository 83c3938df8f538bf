// The built program against hostile exchange files, run as the host runs it.
// Every run must end with exit code 0 (the sanitizer build ends with another
// code on any report, leaks included), within a generous time limit and with
// memory in proportion to its input; and it must leave exactly the answer
// that the reading and write-back rules give, worked out by hand below, or
// the untouched file where no answer may be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ExchangeGen.h"
#include "platform/CodePage.h"
#include "tests/support/Bom.h"
#include "tests/support/CaseName.h"
#include "tests/support/Installed.h"
#include "tests/support/RunProgram_posix.h"
#include "tests/support/Support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CaseName;
using namespace std::string_literals;
using testsupport::Hex;
using testsupport::Installed;
using testsupport::kBom;
using testsupport::kDefaultDat;
using testsupport::ReadBytes;
using testsupport::RunLimits;
using testsupport::RunProgramWatched;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteBytes;

using Lines = std::vector<std::string>;

// Mode 0 selects no rule: the model goes back exactly as it was read.
const std::vector<std::string> kAsRead = {"1", "0"};

// The opening commands from the defaults: no "lg", "ly", "lc", "lt" or "lw"
// line was read, so no width line either.
const Lines kOpening = {"hd", "lg0", "ly0", "lc1", "pn1", "lt1"};

// What the first text read with the defaults brings before its own line:
// text type 1, cc 0 and the default font, in CP932 and in UTF-8.
const Lines kFirstTextCp932 = {"cn1", "cc0",
                               "cn\"$<\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E>"};
const Lines kFirstTextUtf8 = {"cn1", "cc0", "cn\"$<ＭＳ ゴシック>"};

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The bytes of an answer: each line ended by CR LF, after the UTF-8 mark
// when the exchange file was read as UTF-8.
std::string Answer(const Lines& lines, bool utf8 = false) {
  std::string out = utf8 ? kBom : std::string();
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::string Repeat(std::string_view piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t k = 0; k < times; ++k) out += piece;
  return out;
}

std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : text) {
    const char hi = static_cast<char>(c >> 8);
    const char lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// Printable form of a short byte string for failure messages.
std::string Shown(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n\n";
    } else if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      out += "\\x" + Hex(std::string_view(&c, 1)).substr(0, 2);
    }
  }
  return out;
}

// Equal bytes, or where they part: answers of many megabytes would flood
// the log.
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  const size_t at = static_cast<size_t>(
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first -
      actual.begin());
  auto failure = testing::AssertionFailure();
  failure << actual.size() << " bytes against " << expected.size()
          << " expected; first difference at byte " << at;
  if (actual.size() + expected.size() < 4000) {
    return failure << "\n--- got:\n" << Shown(actual) << "\n--- expected:\n" << Shown(expected);
  }
  const size_t from = at < 32 ? 0 : at - 32;
  return failure << "\n  got:      " << Hex(actual.substr(from, 64))
                 << "\n  expected: " << Hex(expected.substr(from, 64));
}

// Generous: the sanitizer build alone costs a few hundred MB, and the input
// is held a few times over (bytes, UTF-16 text, answer).
long PeakRssBoundKiB(size_t inputBytes) {
  return (1L << 20) + static_cast<long>(8 * inputBytes / 1024);
}

// A run that ended by itself with exit code 0, in bounded memory.
void ExpectSoundRun(const RunResult& r, size_t inputBytes) {
  EXPECT_FALSE(r.timedOut) << "killed after the time limit";
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_LT(r.peakRssKiB, PeakRssBoundKiB(inputBytes));
}

// The program installed as the host installs it, run under watch from a
// working directory of its own.
class Rig {
 public:
  std::string Home() const { return fs::path(app_.Program()).parent_path().string(); }
  std::string Temp() const { return app_.Temp(); }
  std::string Dat() const { return app_.Dat(); }
  bool WorkDirUntouched() const { return fs::is_empty(work_.path()); }
  const std::string& WorkDir() const { return work_.path(); }
  std::string WorkFile(const std::string& name) const { return work_.file(name); }

  RunResult Run(const std::vector<std::string>& args, bool unprivileged = false) const {
    RunLimits limits;
    limits.unprivileged = unprivileged;
    return Run(args, limits);
  }
  RunResult Run(const std::vector<std::string>& args, const RunLimits& limits) const {
    return RunProgramWatched(app_.Program(), args, work_.path(), limits);
  }

 private:
  Installed app_;
  TempDir work_;
};

// One exchange file, the parameters and the answer it must give.
struct HostileCase {
  std::string name;
  std::string input;
  std::string expected;
  std::vector<std::string> args = kAsRead;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

void ExpectAnswer(const HostileCase& c) {
  Rig rig;
  WriteBytes(rig.Temp(), c.input);
  ExpectSoundRun(rig.Run(c.args), c.input.size());
  EXPECT_TRUE(SameBytes(ReadBytes(rig.Temp()), c.expected));
  EXPECT_EQ(ReadBytes(rig.Dat()), kDefaultDat);
  EXPECT_TRUE(rig.WorkDirUntouched());
}

class Hostile : public testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, GivesTheAnswerTheRulesFix) { ExpectAnswer(GetParam()); }

// ---------------------------------------------------------------------------
// Empty files, lone marks and NUL characters.

std::vector<HostileCase> MarksAndNuls() {
  const std::string circle = "ci 0 0 5";
  return {
      {"empty file", "", Answer(kOpening)},
      {"UTF-8 mark alone", kBom, Answer(kOpening, true)},
      {"UTF-8 mark and a line break", kBom + "\r\n", Answer(kOpening, true)},
      {"UTF-16 LE mark alone", "\xFF\xFE", Answer(kOpening)},
      {"UTF-16 BE mark alone", "\xFE\xFF", Answer(kOpening)},
      // A NUL ends the whole text, not only its line, and is not dropped
      // like other control characters.
      {"NUL inside a line ends the text",
       "ci 0 0 5\r\nci 1 1\0"s
       "5\r\nci 2 2 5\r\n",
       Answer(kOpening + Lines{circle})},
      {"NUL at the end of a line ends the text", "ci 0 0 5\0\r\nci 7 7 7\r\n"s,
       Answer(kOpening + Lines{circle})},
      {"NUL first", "\0ci 0 0 5\r\n"s, Answer(kOpening)},
      {"NUL after a UTF-8 mark", kBom + "ci 0 0 5\r\n\0ci 7 7 7\r\n"s,
       Answer(kOpening + Lines{circle}, true)},
      {"NUL unit in UTF-16 LE", Utf16(u"ci 0 0 5\r\n\0ci 7 7 7\r\n"s, false),
       Answer(kOpening + Lines{circle})},
      {"NUL unit in UTF-16 BE", Utf16(u"ci 0 0 5\0 9\r\nci 7 7 7\r\n"s, true),
       Answer(kOpening + Lines{circle})},
  };
}

INSTANTIATE_TEST_SUITE_P(MarksAndNuls, Hostile, testing::ValuesIn(MarksAndNuls()),
                         CaseName<HostileCase>);

// ---------------------------------------------------------------------------
// Bytes that are not valid in the encoding found. They decode to U+FFFD,
// which goes back as EF BF BD in UTF-8 and as "?" in CP932; each is carried
// by a text, and a line after it shows that reading went on.

struct BadText {
  const char* name;
  std::string in;   // the text's bytes in the file
  std::string out;  // the text's bytes in the answer
};

const std::string kTextHead = "ch 0 0 1 0 \"";
const std::string kAfter = "0 0 9 9";

std::vector<HostileCase> BadUtf8() {
  const std::string r(kReplacementUtf8);
  const BadText texts[] = {
      {"lead byte before ASCII", "a\xC3(b", "a" + r + "(b"},
      {"three-byte sequence cut",
       "\xE2\x82"
       "x",
       r + "x"},
      {"four-byte sequence cut",
       "\xF0\x9F\x98"
       "x",
       r + "x"},
      {"bytes never valid", "\xC0\xAF\xFE\xFF", r + r + r + r},
      {"encoded surrogate", "\xED\xA0\x80", r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"overlong form", "\xE0\x80\xAF", r + r + r},
      {"lone continuation bytes", "\x80\xBF", r + r},
      {"sequence cut by the line break", "ab\xE2\x82", "ab" + r},
      {"valid characters between", "\xE3\x82\xA2\xFF\xF0\x9F\x98\x80",
       "\xE3\x82\xA2" + r + "\xF0\x9F\x98\x80"},
  };
  std::vector<HostileCase> cases;
  for (const BadText& t : texts) {
    cases.push_back({"UTF-8 " + std::string(t.name),
                     kBom + kTextHead + t.in + "\r\n" + kAfter + "\r\n",
                     Answer(kOpening + kFirstTextUtf8 + Lines{kTextHead + t.out, kAfter}, true)});
  }
  cases.push_back({"UTF-8 sequence cut by the end of the file", kBom + kTextHead + "ab\xF0\x9F",
                   Answer(kOpening + kFirstTextUtf8 + Lines{kTextHead + "ab" + r}, true)});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(InvalidUtf8, Hostile, testing::ValuesIn(BadUtf8()), CaseName<HostileCase>);

struct BadText16 {
  const char* name;
  std::u16string in;
  std::string out;  // in CP932: a character it cannot hold is one "?"
};

std::vector<HostileCase> BadUtf16() {
  const BadText16 texts[] = {
      {"lone high surrogate",
       u"a\xD800"
       u"b",
       "a?b"},
      {"lone low surrogate",
       u"a\xDC00"
       u"b",
       "a?b"},
      {"low before high", u"\xDC00\xD800", "??"},
      {"high before a pair", u"\xD800\xD842\xDFB7", "??"},
      {"high before the line break", u"ab\xD83D", "ab?"},
  };
  std::vector<HostileCase> cases;
  for (const bool big : {false, true}) {
    const std::string order = big ? "UTF-16 BE " : "UTF-16 LE ";
    for (const BadText16& t : texts) {
      cases.push_back({order + t.name, Utf16(u"ch 0 0 1 0 \"" + t.in + u"\r\n0 0 9 9\r\n", big),
                       Answer(kOpening + kFirstTextCp932 + Lines{kTextHead + t.out, kAfter})});
    }
    cases.push_back({order + "high surrogate at the end of the file",
                     Utf16(u"ch 0 0 1 0 \"ab\xDBFF", big),
                     Answer(kOpening + kFirstTextCp932 + Lines{kTextHead + "ab?"s})});
    // The odd byte is one U+FFFD, also when it is 00: it is no NUL.
    for (const char odd : {'\x00', '\x41'}) {
      cases.push_back({order + "odd byte count, last byte " + Hex(std::string(1, odd)),
                       Utf16(u"ch 0 0 1 0 \"ab", big) + odd,
                       Answer(kOpening + kFirstTextCp932 + Lines{kTextHead + "ab?"s})});
    }
    cases.push_back({order + "mark and one byte", Utf16(u"", big) + "\x41", Answer(kOpening)});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(InvalidUtf16, Hostile, testing::ValuesIn(BadUtf16()),
                         CaseName<HostileCase>);

std::vector<HostileCase> BadCp932() {
  const BadText texts[] = {
      {"0x80", "\x80", "?"},
      {"0xA0", "\xA0", "?"},
      {"0xFD to 0xFF", "\xFD\xFE\xFF", "???"},
      {"0xFD before a trail byte",
       "\xFD"
       "@",
       "?@"},
      {"lead byte before a blank", "\x81 x", "? x"},
      {"lead byte before DEL", "\x81\x7F", "?\x7F"},
      {"lead byte before the line break", "ab\x82", "ab?"},
      // Decoding goes on in step: these round-trip unchanged.
      {"valid characters between", "\x88\x9F\x80\xB1\x81\x40", "\x88\x9F?\xB1\x81\x40"},
  };
  std::vector<HostileCase> cases;
  for (const BadText& t : texts) {
    cases.push_back({"CP932 " + std::string(t.name), kTextHead + t.in + "\r\n" + kAfter + "\r\n",
                     Answer(kOpening + kFirstTextCp932 + Lines{kTextHead + t.out, kAfter})});
  }
  // The quote after a lead byte still ends the leading part of the line.
  cases.push_back({"CP932 lead byte before the quote", "ch 0 0 1 0 \x81\"abc\r\n0 0 9 9\r\n",
                   Answer(kOpening + kFirstTextCp932 + Lines{kTextHead + "?abc"s, kAfter})});
  cases.push_back({"CP932 lead byte at the end of the file", kTextHead + "ab\x82"s,
                   Answer(kOpening + kFirstTextCp932 + Lines{kTextHead + "ab?"s})});
  // Four tokens whatever their bytes: a coordinate line from (0, 1).
  cases.push_back({"CP932 invalid bytes as the line word", "\x80\xFF 1 2 3\r\n",
                   Answer(kOpening + Lines{"0 1 2 3"})});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(InvalidCp932, Hostile, testing::ValuesIn(BadCp932()),
                         CaseName<HostileCase>);

// ---------------------------------------------------------------------------
// Number tokens that are no numbers, lie beyond the Double or the Integer
// range, or run to thousands of digits.

enum class Sign { Zero, Tiny, Positive, Negative };  // Tiny: 0 < x <= 1e-10

struct FloatToken {
  std::string token;
  std::string written;  // FloatToStrS of the value read
  Sign sign;
};

std::vector<FloatToken> FloatTokens() {
  const std::string z5000(5000, '0');
  std::vector<FloatToken> t = {
      {"1e400", "0", Sign::Zero},
      {"-1e400", "0", Sign::Zero},
      {"1.8e308", "0", Sign::Zero},
      {"1e-400", "0", Sign::Zero},
      {"-1e-400", "0", Sign::Zero},
      {"1e308", "1E308", Sign::Positive},
      {"1.7976931348623157e308", "1.79769313486232E308", Sign::Positive},
      {"2.2250738585072014e-308", "2.2250738585072E-308", Sign::Tiny},
      {"4.9e-324", "4.94065645841247E-324", Sign::Tiny},
      {"-2.5", "-2.5", Sign::Negative},
      {"+1.5", "1.5", Sign::Positive},
      {".5e1", "5", Sign::Positive},
      {"1e", "0", Sign::Zero},
      {"1e+", "0", Sign::Zero},
      {"e5", "0", Sign::Zero},
      {".", "0", Sign::Zero},
      {"+", "0", Sign::Zero},
      {"-", "0", Sign::Zero},
      {"1.5.2", "0", Sign::Zero},
      {"1,5", "0", Sign::Zero},
      {"0x1p3", "0", Sign::Zero},
      {"0x10", "0", Sign::Zero},
      {"$10", "0", Sign::Zero},
      {"1_000", "0", Sign::Zero},
      // Thousands of digits: the nearest Double of the whole number.
      {"1" + z5000, "0", Sign::Zero},
      {"-1" + z5000 + ".5", "0", Sign::Zero},
      {"0." + z5000 + "1", "0", Sign::Zero},
      {z5000 + "1.5", "1.5", Sign::Positive},
      {"2.5" + z5000, "2.5", Sign::Positive},
      {"-" + z5000 + ".25", "-0.25", Sign::Negative},
      {"1." + std::string(5000, '9'), "2", Sign::Positive},
      {"0." + std::string(3000, '0') + "1e3005", "10000", Sign::Positive},
      {"123" + std::string(3000, '0') + "e-3000", "123", Sign::Positive},
  };
  for (const char* word : {"nan", "NaN", "NAN", "-nan", "inf", "INF", "-inf", "+inf", "infinity",
                           "Infinity", "-Infinity", "nan(1)"}) {
    t.push_back({word, "0", Sign::Zero});
  }
  return t;
}

// Each token as a centre, as a radius and as the flatness of an arc: the
// circle needs a radius above 1e-10, the arc a flatness beyond it, so a
// token read as infinity or NaN would show.
std::vector<HostileCase> FloatCases() {
  std::vector<HostileCase> cases;
  for (const FloatToken& t : FloatTokens()) {
    const std::string& x = t.written;
    Lines entities = {"ci " + x + " " + x + " 5"};
    if (t.sign == Sign::Positive) entities.push_back("ci 0 0 " + x);
    if (t.sign == Sign::Positive || t.sign == Sign::Negative) {
      entities.push_back("ci 0 0 5 0 90 " + x + " 0");
    }
    const std::string name = t.token.size() > 40 ? t.token.substr(0, 12) + " of " +
                                                       std::to_string(t.token.size()) + " chars"
                                                 : t.token;
    cases.push_back({"float " + name + " " + std::to_string(cases.size()),
                     "ci " + t.token + " " + t.token + " 5\r\nci 0 0 " + t.token +
                         "\r\nci 0 0 5 0 90 " + t.token + " 0\r\n",
                     Answer(kOpening + entities)});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(FloatTokens, Hostile, testing::ValuesIn(FloatCases()),
                         CaseName<HostileCase>);

struct IntToken {
  std::string token;
  int value;  // StrToIntZ of the token
};

std::vector<IntToken> IntTokens() {
  const std::string z5000(5000, '0');
  std::vector<IntToken> t = {
      {"1e400", 0},
      {"-1e400", 0},
      {"1.0", 0},
      {"0x1p3", 0},
      {"0x8", 8},
      {"$A", 10},
      {"x5", 5},
      {"+7", 7},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483649", 0},
      {"-2147483648", -2147483647 - 1},
      {"$FFFFFFFF", -1},
      {"$100000000", 0},
      {"$0000000FF", 255},
      {z5000 + "7", 7},
      {"1" + z5000, 0},
      {"-" + z5000 + "5", -5},
      {"$" + z5000 + "A", 10},
      {"$" + std::string(5000, 'F'), 0},
  };
  for (const char* word : {"nan", "NaN", "inf", "-inf", "infinity"}) t.push_back({word, 0});
  return t;
}

// Each token as the colour of the first "lc" line, which the opening
// commands show, and as the code of a mark, which the mark line shows after
// its range rule (-7 to 11, else -3).
std::vector<HostileCase> IntCases() {
  std::vector<HostileCase> cases;
  for (const IntToken& t : IntTokens()) {
    const std::string v = std::to_string(t.value);
    const int code = t.value < -7 || t.value > 11 ? -3 : t.value;
    Lines lines = {"hd", "lg0", "ly0", "lc" + v, "pn" + v, "lt1"};
    if (t.value != 1) lines.push_back("pn1");  // the mark's own point colour
    lines.push_back("pt 1 2 3 4 " + std::to_string(code));
    const std::string name = t.token.size() > 40 ? t.token.substr(0, 12) + " of " +
                                                       std::to_string(t.token.size()) + " chars"
                                                 : t.token;
    cases.push_back({"int " + name + " " + std::to_string(cases.size()),
                     "lc" + t.token + "\r\npt 1 2 3 4 " + t.token + "\r\n", Answer(lines)});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(IntTokens, Hostile, testing::ValuesIn(IntCases()), CaseName<HostileCase>);

// ---------------------------------------------------------------------------
// Layer group and layer lines with every sort of third character, before
// name and status lines. The first of each gives the current layer group
// and layer; rule 1 then recolours the circle, which lies on them. "lgf" and
// "lyf" put the "lyn" name at the last entry of the layer names.

struct LayerCase {
  const char* name;
  std::string lg, ly;  // what follows "lg" and "ly" in the file
  const char* g;       // the layer group and layer written, in hexadecimal
  const char* l;
};

std::vector<HostileCase> LayerCases() {
  const LayerCase rows[] = {
      {"f f", "f", "f", "F", "F"},
      {"F F", "F", "F", "F", "F"},
      {"0 9", "0", "9", "0", "9"},
      {"a b", "a", "b", "A", "B"},
      {"two digits", "ff", "10", "F", "1"},
      {"g G", "g", "G", "0", "0"},
      {"minus dollar", "-", "$", "0", "0"},
      {"x and nothing", "x", "", "0", "0"},
      {"full-width F", "\x82\x65", "\x82\x65", "0", "0"},
      {"double-byte with trail F", "\x83\x46", "e", "0", "E"},
      {"invalid byte", "\x80", "\xFF", "0", "0"},
  };
  std::vector<HostileCase> cases;
  for (const LayerCase& r : rows) {
    const std::string lg = "lg" + r.lg;
    const std::string ly = "ly" + r.ly;
    cases.push_back(
        {std::string("layer ") + r.name,
         lg + "\r\n" + ly + "\r\nlynWall  East\r\nlgnBase\r\n" + lg + " 1\r\n" + ly +
             " 1\r\nlyn\r\nci 0 0 5\r\n",
         Answer({"hd", "lg"s + r.g, "ly"s + r.l, "lc1", "pn1", "lt1", "lc3", "ci 0 0 5"}),
         {"3", "1"}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(LayerLines, Hostile, testing::ValuesIn(LayerCases()),
                         CaseName<HostileCase>);

// ---------------------------------------------------------------------------
// Dimensions left open or closed by something else.

std::vector<HostileCase> DimensionCases() {
  const Lines textA = kFirstTextCp932 + Lines{"ch 0 0 1 0 \"A"};
  return {
      {"msg alone at the end", "msg\r\n", Answer(kOpening)},
      {"msg and its line at the end", "msg\r\n0 0 100 0\r\n", Answer(kOpening)},
      {"thousands of msg lines and a line", Repeat("msg\r\n", 10000) + "0 0 100 0",
       Answer(kOpening)},
      {"msg closed by a circle", "msg\r\n0 0 100 0\r\nci 0 0 5\r\n",
       Answer(kOpening + Lines{"ci 0 0 5"})},
      {"msg closed by another text word",
       "msg\r\n0 0 100 0\r\nch 0 0 1 0 \"A\r\ncs 0 0 1 0 \"B\r\n",
       Answer(kOpening + textA + Lines{"cs 0 0 1 0 \"B"})},
      {"msg closed by #", "msg\r\n0 0 100 0\r\n#\r\ncs 0 0 1 0 \"B\r\n",
       Answer(kOpening + kFirstTextCp932 + Lines{"cs 0 0 1 0 \"B"})},
      // No line read: the dimension takes the start value of the held line.
      {"cs right after msg", "msg\r\ncs 5 5 1 0 \"A\r\n",
       Answer(kOpening + Lines{"msg", "0 0 1 0"} + kFirstTextCp932 + Lines{"cs 5 5 1 0 \"A"})},
  };
}

INSTANTIATE_TEST_SUITE_P(Dimensions, Hostile, testing::ValuesIn(DimensionCases()),
                         CaseName<HostileCase>);

// ---------------------------------------------------------------------------
// Every line word with every token count from 1 to 10, one run per count.
// The entity words come first, then the header words, then the words that
// only change the reading state, so that every entity is read with the
// default attributes; the bare attribute words still give the current
// settings (all 0) and so the opening commands.

const char* const kEntityWords[] = {"ci", "ch", "cv", "cs", "cr", "co", "cp", "ct", "ck",
                                    "cz", "c2", "pt", "BL", "sl", "sc", "se", "so", "sg"};
const char* const kHeaderWords[] = {"file=", "hk", "hs", "hzs",  "hcw", "hch", "hcd",
                                    "hcc",   "bz", "hn", "hrgb", "lgn", "lyn"};
const char* const kStateWords[] = {"pl",  "msg", "#",  "hp", "hhp", "lg", "ly", "lc", "lt", "lw",
                                   "cn$", "cn",  "cc", "z1", "z2",  "z3", "z4", "z5", "pn"};
// Token k of every line; the radius 300 holds the inner radius 100.
const char* const kGridTokens[] = {"", "1", "2", "300", "4", "5", "6", "7", "100", "9"};

std::string GridInput(int n) {
  std::string in;
  const auto add = [&](const char* word) {
    in += word;
    for (int k = 1; k < n; ++k) in += " "s + kGridTokens[k];
    in += "\r\n";
  };
  for (const char* w : kEntityWords) add(w);
  for (const char* w : kHeaderWords) add(w);
  for (const char* w : kStateWords) add(w);
  return in;
}

// Worked out word by word for each count (see the rule order): which rule
// takes each line, and which attribute commands the first entity of its
// sort needs after the opening "lc0", "pn0", "lt0" and "lw0".
std::string GridAnswer(int n) {
  const Lines opening = {"hd", "lg0", "ly0", "lc0", "pn0", "lt0", "lw0", "bz"};
  const Lines texts =
      kFirstTextCp932 + Lines{"ch 1 2 300 4 \"5", "cv 1 2 300 4 \"5", "cs 1 2 300 4 \"5",
                              "cr 1 2 300 4 \"5", "co 1 2 300 4 \"5", "cp 1 2 300 4 \"5",
                              "ct 1 2 300 4 \"5", "ck 1 2 300 4 \"5", "cz 1 2 300 4 \"5",
                              "c2 1 2 300 4 \"5"};
  const Lines mark = {"pn1", "pt 1 2 300 4 5"};
  const Lines arc = {"lc1", "lt1", "ci 1 2 300 4 5 6 7"};
  // From 4 tokens on, BL is a block named by token 3.
  const Lines block = {"BL 1 2 300"};
  const Lines penAndBlock = Lines{"lc1", "lt1"} + block;
  switch (n) {
    case 3:
      return Answer(opening + Lines{"pn1", "pt 1 2"});
    case 4: {
      // ci is a circle; the ten text words, pt, sl, the four circular
      // solids and hs, hcw, hch, hcd, hcc, hn and hrgb fail their count
      // tests and become coordinate lines from 0.
      Lines l = opening + Lines{"lc1", "lt1", "ci 1 2 300"};
      l.insert(l.end(), 10 + 1, "0 1 2 300");
      l = l + block;
      l.insert(l.end(), 1 + 4 + 1 + 4 + 1 + 1, "0 1 2 300");
      return Answer(l);
    }
    case 5:
      return Answer(opening + penAndBlock + Lines{"sl 1 2 300 4"});
    case 6:
      return Answer(opening + texts + mark + penAndBlock);
    case 7:
      return Answer(opening + texts + mark + penAndBlock + Lines{"sl 1 2 300 4 5 6"});
    case 8:
      return Answer(opening + arc + texts + mark + block);
    case 9:
    case 10:
      return Answer(opening + arc + texts + mark + block +
                    Lines{"sl 1 2 300 4 5 6 7 100", "sc 1 2 300 4 5 6 7 100",
                          "se 1 2 300 4 5 6 7 100", "so 1 2 300 4 5 6 7 100",
                          "sg 1 2 300 4 5 6 7 100"});
    default:  // 1 and 2: no entity rule fits
      return Answer(opening);
  }
}

std::vector<HostileCase> GridCases() {
  std::vector<HostileCase> cases;
  for (int n = 1; n <= 10; ++n) {
    cases.push_back(
        {"every word with " + std::to_string(n) + " tokens", GridInput(n), GridAnswer(n)});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryWordEveryCount, Hostile, testing::ValuesIn(GridCases()),
                         CaseName<HostileCase>);

// ---------------------------------------------------------------------------
// Large inputs, built when their case runs.

struct LargeCase {
  const char* name;
  std::function<std::string()> input;
  std::function<std::string()> expected;
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

constexpr size_t kTenMB = size_t{10} << 20;

// "1 2 3 ... " up to count tokens after word: a line of count + 1 tokens.
std::string NumberedLine(std::string_view word, int count) {
  std::string line(word);
  for (int k = 1; k <= count; ++k) {
    line += ' ';
    line += std::to_string(k);
  }
  return line + "\r\n";
}

std::string TenMBText(std::string_view piece) {
  return kTextHead + Repeat(piece, kTenMB / piece.size());
}

std::string Polylines() {
  std::string in;
  for (int k = 1; k <= 100000; ++k) {
    in += "pl\r\n" + std::to_string(k) + " 0 " + std::to_string(k) + " 1\r\n";
  }
  return in;
}

std::string PolylineAnswer() {
  Lines l = kOpening;
  for (int k = 1; k <= 100000; ++k) {
    l.push_back("pl");
    l.push_back(std::to_string(k) + " 0 " + std::to_string(k) + " 1");
    l.push_back("#");
  }
  return Answer(l);
}

const LargeCase kLargeCases[] = {
    {"10 MB line of one token", [] { return std::string(kTenMB, 'x'); },
     [] { return Answer(kOpening); }},
    // Five million tokens: the first 400 are kept, so n is 400 and the
    // coordinate rule (n = 4) does not take it.
    {"10 MB line of numbers", [] { return Repeat("1 ", kTenMB / 2); },
     [] { return Answer(kOpening); }},
    {"10 MB text", [] { return TenMBText("x"); },
     [] { return Answer(kOpening + kFirstTextCp932 + Lines{TenMBText("x")}); }},
    {"10 MB text of double-byte characters", [] { return TenMBText("\x88\x9F"); },
     [] { return Answer(kOpening + kFirstTextCp932 + Lines{TenMBText("\x88\x9F")}); }},
    {"10 MB text of invalid bytes", [] { return TenMBText("\x80"); },
     [] { return Answer(kOpening + kFirstTextCp932 + Lines{TenMBText("?")}); }},
    // Lines of 100 000 tokens: only the first tokens that a rule names
    // count; a line of numbers is no coordinate line; names and RGB values
    // are not written back.
    {"lines of 100 000 tokens",
     [] {
       std::string in;
       for (const char* w : {"ci", "sl", "pt", "1", "lynLong", "lgn", "hrgb", "hs", "ch"}) {
         in += NumberedLine(w, 99999);
       }
       return in;
     },
     [] {
       return Answer(kOpening + Lines{"ci 1 2 3 4 5 6 7", "sl 1 2 3 4 5 6 7 8", "pt 1 2 3 4 5"} +
                     kFirstTextCp932 + Lines{"ch 1 2 3 4 \"5"});
     }},
    // Every text of the file shares its one font name: memory stays in
    // proportion to the input, not to the texts times the font.
    {"font of 100 000 characters and 10 000 texts",
     [] { return "cn$" + std::string(100000, 'F') + "\r\n" + Repeat(kTextHead + "a\r\n", 10000); },
     [] {
       Lines l = kOpening + Lines{"cn1", "cc0", "cn\"$" + std::string(100000, 'F')};
       l.insert(l.end(), 10000, kTextHead + "a");
       return Answer(l);
     }},
    {"hrgb with 1 000 values", [] { return NumberedLine("hrgb", 1000) + "ci 0 0 5\r\n"; },
     [] { return Answer(kOpening + Lines{"ci 0 0 5"}); }},
    {"hrgb with 357 values", [] { return NumberedLine("hrgb", 357) + "ci 0 0 5\r\n"; },
     [] { return Answer(kOpening + Lines{"ci 0 0 5"}); }},
    {"100 000 pl lines and one line", [] { return Repeat("pl\r\n", 100000) + "0 0 1 1\r\n"; },
     [] {
       return Answer(kOpening + Lines{"pl", "0 0 1 1", "#"});
     }},
    {"100 000 polyline groups", Polylines, PolylineAnswer},
    // The last "msg" wins: the line is held for a dimension that the "cs"
    // line completes.
    {"100 000 pl and msg lines nested",
     [] { return Repeat("pl\r\nmsg\r\n", 50000) + "0 0 1 1\r\ncs 0 0 1 0 \"A\r\n"; },
     [] {
       return Answer(kOpening + Lines{"msg", "0 0 1 1"} + kFirstTextCp932 +
                     Lines{"cs 0 0 1 0 \"A"});
     }},
};

class Large : public testing::TestWithParam<LargeCase> {};

TEST_P(Large, GivesTheAnswerTheRulesFix) {
  const LargeCase& c = GetParam();
  ExpectAnswer({c.name, c.input(), c.expected()});
}

INSTANTIATE_TEST_SUITE_P(Hostile, Large, testing::ValuesIn(kLargeCases), CaseName<LargeCase>);

// ---------------------------------------------------------------------------
// File system cases. Under root, file modes stop nothing, so the program
// runs as nobody there; the directories it needs stay reachable (0755 and
// above) and only the modes set here deny it anything.

const std::string kSelection = "ci 0 0 5\r\n";
const std::string kSelectionAnswer = Answer(kOpening + Lines{"ci 0 0 5"});

void SetMode(const std::string& path, fs::perms mode) {
  fs::permissions(path, mode, fs::perm_options::replace);
}

constexpr fs::perms kReadOnlyDir = fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms kReadOnlyFile =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadWriteFile =
    kReadOnlyFile | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
constexpr fs::perms kWriteOnlyFile =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// The program runs as nobody against the modes of its exchange file, its
// position file and its directory. A file it may not write is never cut and
// so never deleted, as Windows keeps a read-only file: the host finds its own
// selection, as after a cancel. One it may not read is not answered, for an
// answer would replace the selection with nothing.
struct PermissionCase {
  std::string name;
  fs::perms exchange;                   // mode of JWC_TEMP.TXT (holds selection)
  fs::perms home;                       // mode of the program's directory
  std::optional<std::string> position;  // a writable position file; nullopt: none
  std::string exchangeAfter;
  std::optional<std::string> positionAfter;  // nullopt: no position file
  // A file size limit in bytes (0: none), which stands for a full disk.
  unsigned long fileSizeLimit = 0;
  // Run as the tests' own user (root in CI) instead of as nobody.
  bool privileged = false;
  std::string selection = kSelection;
};

void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.name; }

const PermissionCase kPermissionCases[] = {
    {"read-only exchange file in a read-only directory stays", kReadOnlyFile, kReadOnlyDir,
     std::nullopt, kSelection, std::nullopt},
    {"read-only exchange file in a writable directory stays", kReadOnlyFile, fs::perms::all,
     std::nullopt, kSelection, kDefaultDat},
    {"unreadable exchange file is not answered", kWriteOnlyFile, fs::perms::all, std::nullopt,
     kSelection, kDefaultDat},
    {"read-only directory, answered in place, no position file made", kReadWriteFile, kReadOnlyDir,
     std::nullopt, kSelectionAnswer, std::nullopt},
    {"read-only directory, answered in place, position file rewritten in place", kReadWriteFile,
     kReadOnlyDir, "120\r\n", kSelectionAnswer, kBom + "120\r\n50\r\n"},
    // The answer cannot be written whole, nor deleted, in a folder the
    // program may not write: the host's bytes are put back in place.
    {"read-only directory, answer cut by the size limit, selection put back", kReadWriteFile,
     kReadOnlyDir, std::nullopt, kSelection, std::nullopt, 20},
    {"read-only directory, selection beyond the size limit put back", kReadWriteFile, kReadOnlyDir,
     std::nullopt, Repeat(kSelection, 3000), std::nullopt, 20 * 1024, false,
     Repeat(kSelection, 3000)},
    {"writable directory, answer cut by the size limit, selection stays", kReadWriteFile,
     fs::perms::all, std::nullopt, kSelection, kDefaultDat, 20},
    {"as root, a read-only exchange file stays", kReadOnlyFile, fs::perms::all, std::nullopt,
     kSelection, kDefaultDat, 0, true},
};

class Permissions : public testing::TestWithParam<PermissionCase> {};

TEST_P(Permissions, LeaveWhatTheProgramMayNotTouch) {
  const PermissionCase& c = GetParam();
  Rig rig;
  WriteBytes(rig.Temp(), c.selection);
  SetMode(rig.Temp(), c.exchange);
  if (c.position) {
    WriteBytes(rig.Dat(), *c.position);
    SetMode(rig.Dat(), kReadWriteFile);
  }
  SetMode(rig.Home(), c.home);
  RunLimits limits;
  limits.unprivileged = !c.privileged;
  limits.fileSizeLimit = c.fileSizeLimit;
  const RunResult r = rig.Run(kAsRead, limits);
  SetMode(rig.Home(), fs::perms::owner_all);
  SetMode(rig.Temp(), fs::perms::owner_read);
  ExpectSoundRun(r, c.selection.size());
  EXPECT_TRUE(SameBytes(ReadBytes(rig.Temp()), c.exchangeAfter));
  if (c.positionAfter) {
    EXPECT_EQ(ReadBytes(rig.Dat()), *c.positionAfter);
  } else {
    EXPECT_FALSE(fs::exists(rig.Dat()));
  }
  EXPECT_TRUE(rig.WorkDirUntouched());
  EXPECT_EQ(std::distance(fs::directory_iterator(rig.Home()), fs::directory_iterator()),
            c.positionAfter ? 3 : 2)
      << "a stray file is left beside the program";
}

INSTANTIATE_TEST_SUITE_P(Hostile, Permissions, testing::ValuesIn(kPermissionCases),
                         CaseName<PermissionCase>);

// Under a file size limit (ulimit -f 20; the program ignores SIGXFSZ, so the
// write fails with EFBIG) the answer cannot be written whole: the host's
// file stays as it was, so the host never reads half a selection nor loses
// it, and the run still ends with exit code 0 and saves the position. A
// full disk or quota raises no signal: the write fails with ENOSPC or
// EDQUOT, a failed write like this one; the size limit is the one a test
// can set. A large answer goes to its new file in pieces: the limit then
// falls after some of them were written.
TEST(Limits, AnswerCutByTheFileSizeLimitLeavesTheSelection) {
  const struct {
    std::size_t entities;
    unsigned long limit;
  } kCases[] = {{3000, 20 * 1024}, {800'000, 5 << 20}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.entities);
    Rig rig;
    const std::string selection = Repeat(kSelection, c.entities);
    WriteBytes(rig.Temp(), selection);
    RunLimits limits;
    limits.fileSizeLimit = c.limit;
    ExpectSoundRun(rig.Run(kAsRead, limits), selection.size());
    EXPECT_TRUE(SameBytes(ReadBytes(rig.Temp()), selection));
    EXPECT_TRUE(testsupport::LeftBeside(rig.Temp()).empty());
    EXPECT_EQ(ReadBytes(rig.Dat()), kDefaultDat);
    EXPECT_TRUE(rig.WorkDirUntouched());
  }
}

// Memory that runs out while the selection is read: no answer, the host's
// file stays, and the run still ends by itself with exit code 0. A limit of
// the address space stands for a machine that has no more memory; the
// sanitizer's runtime needs more address space than any such limit allows.
// The answer is made a piece of lines at a time, so what runs out is the
// room for one line of 60 MB.
TEST(Limits, MemoryThatRunsOutLeavesTheSelection) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer runtime reserves terabytes of address space";
#endif
  Rig rig;
  const std::string selection =
      Repeat(kSelection, 1000) + "lgnA" + std::string(60u << 20, 'x') + "\r\n" + kSelection;
  WriteBytes(rig.Temp(), selection);
  RunLimits limits;
  limits.addressSpaceLimit = 96ul << 20;
  ExpectSoundRun(rig.Run(kAsRead, limits), selection.size());
  EXPECT_TRUE(SameBytes(ReadBytes(rig.Temp()), selection));
  EXPECT_TRUE(testsupport::LeftBeside(rig.Temp()).empty());
  EXPECT_EQ(ReadBytes(rig.Dat()), kDefaultDat);
}

// A selection as a drawing has it, Japanese texts and font names among its
// entities, in CP932 (bench/ExchangeGen.h).
std::string GeneratedSelection(int64_t entities) {
  return jwcgen::EncodeFile(jwcgen::GenerateText(1, entities), jwcgen::Encoding::Cp932);
}

// The same without its width lines ("lw"), a setting that never comes: once
// the answer waited for the end of the read for it, when memory was
// shortest.
std::string WithoutWidthLines(const std::string& selection) {
  std::string kept;
  kept.reserve(selection.size());
  for (std::size_t at = 0; at < selection.size();) {
    const std::size_t eol = selection.find("\r\n", at);
    const std::size_t end = eol == std::string::npos ? selection.size() : eol + 2;
    if (selection.compare(at, 2, "lw") != 0) kept.append(selection, at, end - at);
    at = end;
  }
  return kept;
}

// Memory that runs out anywhere in a run, the code page's tables among what
// it needs: address space limits from below the least a run needs (found
// by halving) to just above it. Each run leaves the host's bytes or the
// whole answer of a run without a limit, never text read or written as '?',
// and nothing beside the file.
TEST(Limits, EveryAddressSpaceLimitLeavesTheSelectionOrTheWholeAnswer) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer runtime reserves terabytes of address space";
#endif
  // Memory once ran short at the first Japanese text of a million entities
  // without a width line, where a smaller file still had room.
  const struct {
    const char* name;
    std::string selection;
  } kCases[] = {
      {"settings first", GeneratedSelection(200'000)},
      {"no width line", WithoutWidthLines(GeneratedSelection(1'000'000))},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string& selection = c.selection;
    Rig rig;
    std::optional<std::string> answer;  // a run's without a limit
    // Whether a run within limit (0: none) answered, checking what it left.
    const auto answered = [&](unsigned long limit) {
      WriteBytes(rig.Temp(), selection);
      RunLimits limits;
      limits.addressSpaceLimit = limit;
      rig.Run(kAsRead, limits);
      const std::string after = ReadBytes(rig.Temp());
      EXPECT_TRUE(testsupport::LeftBeside(rig.Temp()).empty()) << (limit >> 10) << " KiB";
      if (after == selection) return false;
      if (!answer) answer = after;
      EXPECT_TRUE(SameBytes(after, *answer)) << (limit >> 10) << " KiB";
      return true;
    };
    ASSERT_TRUE(answered(0));
    ASSERT_EQ(answer->find('?'), std::string::npos);
    unsigned long none = 2ul << 20, least = 512ul << 20;
    ASSERT_FALSE(answered(none));
    ASSERT_TRUE(answered(least));
    while (least - none > (64ul << 10)) {
      const unsigned long mid = (none + least) / 2;
      (answered(mid) ? least : none) = mid;
    }
    for (unsigned long limit = least - (192ul << 10); limit <= least + (256ul << 10);
         limit += 64ul << 10) {
      answered(limit);
    }
  }
}

// A file of 100 MB of bare CRs answers with 44 bytes: the room set aside
// for the answer costs nothing for empty lines, so it fits where the file
// and its text do.
TEST(Limits, EmptyLinesTakeNoRoomForTheAnswer) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer runtime reserves terabytes of address space";
#endif
  Rig rig;
  WriteBytes(rig.Temp(), std::string(100u << 20, '\r'));
  RunLimits limits;
  limits.addressSpaceLimit = 1200ul << 20;
  ExpectSoundRun(rig.Run(kAsRead, limits), 100u << 20);
  EXPECT_TRUE(SameBytes(ReadBytes(rig.Temp()), Answer(kOpening)));
}

// Only the first two lines of the position file count, and it is read no
// further: 100 MB of blank lines after them cost nothing.
TEST(Limits, PositionFileIsReadNoFurtherThanItsTwoNumbers) {
  Rig rig;
  WriteBytes(rig.Temp(), kSelection);
  WriteBytes(rig.Dat(), "120\n80\n" + std::string(100u << 20, '\n'));
  const RunResult r = rig.Run(kAsRead);
  ExpectSoundRun(r, kSelection.size());
  EXPECT_LT(r.peakRssKiB, PeakRssBoundKiB(kSelection.size()) - (512L << 10));
  EXPECT_EQ(ReadBytes(rig.Dat()), kBom + "120\r\n80\r\n");
  EXPECT_TRUE(SameBytes(ReadBytes(rig.Temp()), kSelectionAnswer));
}

// The program's directory may have any bytes in its name, UTF-8 or not: it
// reads and writes there, and nowhere else.
TEST(Limits, DirectoryNamedInBytesThatAreNoUtf8) {
  TempDir top;
  const std::string home = top.file("\xFF\xFE\x8E\x9F plans");
  fs::create_directory(home);
  fs::copy_file(fs::path(PROGRAM_DIR) / testsupport::ProgramFileName(), home + "/linecolor");
  WriteBytes(home + "/JWC_TEMP.TXT", kSelection);
  TempDir work;
  ExpectSoundRun(RunProgramWatched(home + "/linecolor", kAsRead, work.path(), RunLimits{}),
                 kSelection.size());
  EXPECT_TRUE(SameBytes(ReadBytes(home + "/JWC_TEMP.TXT"), kSelectionAnswer));
  EXPECT_EQ(ReadBytes(home + "/linecolor.dat"), kDefaultDat);
  EXPECT_EQ(std::distance(fs::directory_iterator(top.path()), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_empty(work.path()));
}

// ---------------------------------------------------------------------------
// Faults of the system calls themselves, injected by strace: a kill while
// the answer is written (a task manager, a power cut), a full disk, a move
// or a sync that fails, and an existence check that fails for a moment (EIO,
// ESTALE: a network share that drops). After each the exchange file holds
// the host's bytes, and no file is left beside it.

struct FaultCase {
  const char* name;
  std::vector<std::string> strace;  // what strace injects, and where
  bool killed = false;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// The file a fault is injected at: "TEMP" stands for JWC_TEMP.TXT's path,
// "CP932" for glibc's module of the code page.
const FaultCase kFaultCases[] = {
    {"killed at the first write", {"-e", "inject=write,pwrite64:signal=KILL:when=1"}, true},
    {"disk full at the first write", {"-e", "inject=write,pwrite64:error=ENOSPC:when=1"}},
    {"sync fails", {"-e", "inject=fsync,fdatasync:error=EIO:when=1"}},
    {"move into place fails", {"-e", "inject=rename,renameat,renameat2:error=EIO:when=1"}},
    {"existence check fails with EIO",
     {"-P", "TEMP", "-e", "trace=newfstatat,statx,stat", "-e",
      "inject=newfstatat,statx,stat:error=EIO:when=1"}},
    {"existence check fails with ESTALE",
     {"-P", "TEMP", "-e", "trace=newfstatat,statx,stat", "-e",
      "inject=newfstatat,statx,stat:error=ESTALE:when=1"}},
    // No text may be read or written as '?' for want of the converter.
    {"the code page's module cannot be loaded",
     {"-P", "CP932", "-e", "trace=openat,open", "-e", "inject=openat,open:error=ENOMEM"}},
};

// The file of glibc's module for CP932, as this process loaded it to build
// its own tables; empty when it found none.
std::string Cp932Module() {
  if (!platform::AnsiReady()) return {};
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t path = line.find('/');
    if (path != std::string::npos && line.ends_with("/CP932.so")) return line.substr(path);
  }
  return {};
}

class Faults : public testing::TestWithParam<FaultCase> {};

TEST_P(Faults, LeaveTheSelectionAsTheHostWroteIt) {
  const FaultCase& c = GetParam();
  const std::string strace = "/usr/bin/strace";
  if (!fs::exists(strace)) GTEST_SKIP() << "strace is not installed (scripts/setup)";
  Rig rig;
  // A text in Japanese ("平面図") among the circles.
  const std::string selection =
      "ch 0 0 3 0 \"\x95\xBD\x96\xCA\x90\x7D\r\n" + Repeat(kSelection, 1000);
  WriteBytes(rig.Temp(), selection);
  std::vector<std::string> args = {"-f", "-o", "/dev/null"};
  for (const std::string& a : c.strace) {
    if (a == "CP932" && Cp932Module().empty()) GTEST_SKIP() << "glibc loads no module for CP932";
    args.push_back(a == "TEMP" ? rig.Temp() : a == "CP932" ? Cp932Module() : a);
  }
  args.push_back("--");
#if defined(__SANITIZE_ADDRESS__)
  // The leak check cannot run under ptrace; everything else can.
  args.insert(args.end(), {"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0"});
#endif
  args.push_back(rig.Home() + "/linecolor");
  args.insert(args.end(), kAsRead.begin(), kAsRead.end());
  const RunResult r = RunProgramWatched(strace, args, rig.WorkDir(), RunLimits{});
  if (r.exitCode == 1 && !fs::exists(rig.Dat())) GTEST_SKIP() << "strace cannot trace here";
  EXPECT_FALSE(r.timedOut);
  // strace ends by the signal that ended the program.
  EXPECT_EQ(r.signal, c.killed ? SIGKILL : 0);
  EXPECT_EQ(r.exitCode, c.killed ? -1 : 0);
  EXPECT_TRUE(SameBytes(ReadBytes(rig.Temp()), selection));
  // A killed run leaves its new file; the next run replaces it, and leaves
  // none.
  if (c.killed) ExpectSoundRun(rig.Run(kAsRead), selection.size());
  EXPECT_TRUE(testsupport::LeftBeside(rig.Temp()).empty());
  EXPECT_TRUE(rig.WorkDirUntouched());
}

INSTANTIATE_TEST_SUITE_P(Hostile, Faults, testing::ValuesIn(kFaultCases), CaseName<FaultCase>);

// A program that cannot find its own path (no /proc) has no directory of
// its own: it touches no file, neither beside it nor in the working
// directory, which may hold someone else's files, and ends with exit code 0.
TEST(Limits, WithoutItsOwnPathTheProgramTouchesNoFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer runtime itself needs /proc";
#endif
  Rig rig;
  WriteBytes(rig.Temp(), kSelection);
  WriteBytes(rig.WorkFile("JWC_TEMP.TXT"), kSelection);
  RunLimits limits;
  limits.withoutProc = true;
  const RunResult r = rig.Run(kAsRead, limits);
  if (r.exitCode == testsupport::kNotStaged) GTEST_SKIP() << "no mount namespace here";
  ExpectSoundRun(r, kSelection.size());
  EXPECT_TRUE(SameBytes(ReadBytes(rig.Temp()), kSelection));
  EXPECT_FALSE(fs::exists(rig.Dat()));
  EXPECT_TRUE(SameBytes(ReadBytes(rig.WorkFile("JWC_TEMP.TXT")), kSelection));
  EXPECT_EQ(std::distance(fs::directory_iterator(rig.WorkDir()), fs::directory_iterator()), 1);
}

// JWC_TEMP.TXT is a directory (or a link to one): nothing is read, no
// answer can be written in its place, and neither it nor what it holds is
// removed.
TEST(ExchangeFile, DirectoryIsLeftAlone) {
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "link to a directory" : "directory");
    Rig rig;
    TempDir target;
    const std::string dir = link ? target.path() : rig.Temp();
    if (!link) fs::create_directory(dir);
    WriteBytes(dir + "/inside.txt", kSelection);
    if (link) fs::create_directory_symlink(dir, rig.Temp());
    ExpectSoundRun(rig.Run(kAsRead), 0);
    EXPECT_TRUE(fs::is_directory(rig.Temp()));
    EXPECT_EQ(fs::is_symlink(rig.Temp()), link);
    EXPECT_EQ(ReadBytes(dir + "/inside.txt"), kSelection);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadBytes(rig.Dat()), kDefaultDat);
    EXPECT_TRUE(rig.WorkDirUntouched());
  }
}

// A named pipe in place of JWC_TEMP.TXT or of the position file is no file:
// nothing is read from it, and opening it to write an answer or a position
// must not wait for a reader that never comes. The run must end by itself,
// exit 0 and leave the pipe where it was.
TEST(ExchangeFile, NamedPipeIsLeftAloneWithoutWaiting) {
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "JWC_TEMP.TXT is a pipe" : "the position file is a pipe");
    Rig rig;
    const std::string pipe = exchange ? rig.Temp() : rig.Dat();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    if (!exchange) WriteBytes(rig.Temp(), kSelection);
    RunLimits limits;
    limits.timeout = std::chrono::seconds(20);  // a normal run takes well under one
    ExpectSoundRun(rig.Run(kAsRead, limits), 0);
    EXPECT_TRUE(fs::is_fifo(pipe));
    if (exchange) {
      EXPECT_EQ(ReadBytes(rig.Dat()), kDefaultDat);
    } else {
      EXPECT_TRUE(SameBytes(ReadBytes(rig.Temp()), kSelectionAnswer));
    }
  }
}

// The watch itself: a run that outlives its limit is killed and reported.
TEST(Watch, KillsARunThatOutlivesItsLimit) {
  TempDir work;
  RunLimits limits;
  limits.timeout = std::chrono::seconds(1);
  const RunResult r = RunProgramWatched("/bin/sleep", {"60"}, work.path(), limits);
  EXPECT_TRUE(r.timedOut);
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_EQ(r.signal, SIGKILL);
}

}  // namespace
