// The generator must give the same bytes for the same seed, count and
// encoding, on every run and every machine.
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include "bench/ExchangeGen.h"
#include "fields/TextCodec.h"

namespace {

using jwcgen::Encoding;
using jwcgen::Shape;

// Walked by the tests whose rule holds for either shape. A further shape is covered by those tests
// only once it stands in this list.
constexpr Shape kShapes[] = {Shape::Plan, Shape::Drawing};

// FNV-1a, 64 bits: a fingerprint of a file's bytes.
uint64_t Fingerprint(std::string_view bytes) {
  // With no bytes the loop below does not run, and this starting value is itself the fingerprint.
  uint64_t h = 14695981039346656037ull;
  // The cast matters where char is signed: byte 0xE3 would widen to 0xFFFFFFFFFFFFFFE3 and change
  // the upper bits, so the result would depend on the machine. The product wraps modulo 2^64,
  // which unsigned arithmetic defines.
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::string Cp932ToUtf8(const std::string& in) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // Three output bytes for each input byte cover the largest growth, a half-width katakana (one
  // byte in CP932, three in UTF-8). The 16 spare bytes keep the buffer non-empty for empty input.
  std::string out(in.size() * 3 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  char* dst = out.data();
  size_t src_left = in.size(), dst_left = out.size();
  EXPECT_NE(iconv(cd, &src, &src_left, &dst, &dst_left), static_cast<size_t>(-1));
  iconv_close(cd);
  // iconv lowers dst_left by what it writes: 10 bytes of input give a buffer of 46, and 31 left
  // over means that 15 were written.
  out.resize(out.size() - dst_left);
  return out;
}

// The views point into the caller's text, which must outlive them. A CR LF ends a line and opens
// none: "a\r\nb\r\n" gives "a" and "b", and start stops at 6, the size of the text.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

struct Case {
  uint64_t seed;
  int64_t count;
};

// Counts 0 and 1 are the edge cases. Count 3 is less than the four segments of one polyline, so a
// generator that overshot its count to finish a polyline would be caught.
constexpr Case kCases[] = {{1, 0}, {1, 1}, {7, 3}, {42, 2500}, {20240601, 10000}};

TEST(BenchGen, SameSeedGivesSameBytesInBothEncodings) {
  for (const Shape shape : kShapes) {
    for (const auto& c : kCases) {
      for (const Encoding enc : {Encoding::Cp932, Encoding::Utf8}) {
        // Both results come from one process, so a difference points to state carried from one
        // call to the next. Differences between builds or machines show up in the fixed
        // fingerprints of PlanFilesKeepTheirBytes.
        const std::string a =
            jwcgen::EncodeFile(jwcgen::GenerateText(c.seed, c.count, nullptr, shape), enc);
        const std::string b =
            jwcgen::EncodeFile(jwcgen::GenerateText(c.seed, c.count, nullptr, shape), enc);
        EXPECT_EQ(a, b) << "seed " << c.seed << " count " << c.count;
      }
    }
  }
}

// Figures of earlier rounds were taken on the plan files; a change of the
// generator must not change them, or the rounds no longer compare.
TEST(BenchGen, PlanFilesKeepTheirBytes) {
  const std::string text = jwcgen::GenerateText(20240601, 10000);
  EXPECT_EQ(Fingerprint(jwcgen::EncodeFile(text, Encoding::Cp932)), 0xe30a857626556a9aull);
  EXPECT_EQ(Fingerprint(jwcgen::EncodeFile(text, Encoding::Utf8)), 0x272444527d4f0481ull);
}

TEST(BenchGen, ShapesDiffer) {
  EXPECT_NE(jwcgen::GenerateText(1, 1000, nullptr, Shape::Plan),
            jwcgen::GenerateText(1, 1000, nullptr, Shape::Drawing));
}

// Per 100 entities picked: 45 lines, 15 polylines of 4 segments, 12 texts,
// 8 circles, 6 arcs, 6 dimensions, 4 points, 4 solids.
TEST(BenchGen, DrawingHasTheMixAsked) {
  jwcgen::Stats st;
  jwcgen::GenerateText(5, 200000, &st, Shape::Drawing);
  // Total counts a polyline as its four lines though it was picked once, so three are taken off
  // for each. For 100 picks: 105 lines and 40 other entities make 145, less 3 * 15 gives 100.
  const double picks = static_cast<double>(st.Total() - 3 * st.polylines);
  const struct {
    const char* name;
    int64_t count, percent;
  } kShares[] = {{"lines", st.lines - 4 * st.polylines, 45},
                 {"polylines", st.polylines, 15},
                 {"texts", st.texts, 12},
                 {"circles", st.circles, 8},
                 {"arcs", st.arcs, 6},
                 {"dimensions", st.dims, 6},
                 {"points", st.points, 4},
                 {"marks", st.marks, 0},
                 {"solids", st.solids, 4}};
  // 200000 entities are about 138000 picks. If the picks are independent, chance moves the largest
  // share by about 0.13 points, well inside the 0.5 allowed.
  for (const auto& s : kShares)
    EXPECT_NEAR(100.0 * static_cast<double>(s.count) / picks, static_cast<double>(s.percent), 0.5)
        << s.name;
}

TEST(BenchGen, OtherSeedGivesOtherFile) {
  EXPECT_NE(jwcgen::GenerateText(1, 1000), jwcgen::GenerateText(2, 1000));
}

TEST(BenchGen, EntityCountIsTheOneAskedFor) {
  for (const Shape shape : kShapes) {
    for (const auto& c : kCases) {
      jwcgen::Stats st;
      jwcgen::GenerateText(c.seed, c.count, &st, shape);
      EXPECT_EQ(st.Total(), c.count) << "seed " << c.seed;
    }
  }
}

// Both encodings hold the same text: nothing is lost or replaced in CP932.
TEST(BenchGen, Cp932AndUtf8HoldTheSameText) {
  const std::string text = jwcgen::GenerateText(42, 5000);
  const std::string utf8 = jwcgen::EncodeFile(text, Encoding::Utf8);
  // The UTF-8 file opens with a byte order mark, which the text itself lacks. The next check cuts
  // off these three bytes, so it means something only when they are there.
  ASSERT_EQ(utf8.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(utf8.substr(3), text);
  const std::string cp932 = jwcgen::EncodeFile(text, Encoding::Cp932);
  EXPECT_LT(cp932.size(), text.size()) << "Japanese takes two bytes in CP932, three in UTF-8";
  // A character replaced on the way to CP932 would come back as another one and break the
  // equality.
  EXPECT_EQ(Cp932ToUtf8(cp932), text);
}

// The file opens with the header lines in the order a host writes them; the
// first attribute lines give the current settings.
TEST(BenchGen, HeaderLinesComeFirstInHostOrder) {
  // The position in this list is the line number in the file, and only the start of each line is
  // compared.
  const std::vector<std::string_view> words = {"file=", "hk ",  "hs ",   "hzs ", "hcw ", "hch ",
                                               "hcd ",  "hcc ", "hn ",   "lg",   "ly",   "lc",
                                               "lt",    "lw",   "cn\"$", "cn"};
  const std::string text = jwcgen::GenerateText(3, 100);
  const auto lines = Lines(text);
  // Stops the test when the text is too short for the indexing below, and asks for at least one
  // line after the header.
  ASSERT_GT(lines.size(), words.size());
  for (size_t i = 0; i < words.size(); ++i)
    EXPECT_EQ(lines[i].substr(0, words[i].size()), words[i]) << "line " << i;
  EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), ' '), 16) << "hs has 16 scales";
  EXPECT_EQ(std::count(lines[4].begin(), lines[4].end(), ' '), 10) << "hcw has 10 widths";
}

// The program's own reader finds in the file exactly the entities the
// generator says it wrote, in both encodings.
TEST(BenchGen, ReaderFindsTheEntitiesOfTheStats) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("test_bench_gen_" + std::to_string(::getpid()) + "_JWC_TEMP.TXT");
  for (const Shape shape : kShapes) {
    jwcgen::Stats st;
    const std::string text = jwcgen::GenerateText(99, 20000, &st, shape);
    for (const Encoding enc : {Encoding::Cp932, Encoding::Utf8}) {
      const std::string bytes = jwcgen::EncodeFile(text, enc);
      // Binary mode keeps the CR LF pairs and the CP932 bytes exactly as encoded.
      std::FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
      ASSERT_EQ(std::fclose(f), 0);

      // A new model for each file, so no count is left from the round before. The path is the same
      // for both encodings, so the reader can tell them apart only by the content.
      TJGdata jg;
      jg.OpenTempFile(Utf8ToUtf16(path.string()));
      EXPECT_EQ(jg.MojiCode, enc == Encoding::Utf8);
      EXPECT_EQ(jg.EntN, st.Total());
      EXPECT_EQ(jg.EntLineN, st.lines);
      EXPECT_EQ(jg.EntCircN, st.circles);
      EXPECT_EQ(jg.EntArcN, st.arcs);
      EXPECT_EQ(jg.EntTextN, st.texts);
      EXPECT_EQ(jg.EntPntN, st.points);
      EXPECT_EQ(jg.EntMarkN, st.marks);
      EXPECT_EQ(jg.EntDimN, st.dims);
      EXPECT_EQ(jg.EntSld2N + jg.EntSld3N + jg.EntSld4N + jg.EntSldCN, st.solids);
      // The highest curve number must equal the number of polylines, so the numbering has to reach
      // that count. Starting from 0 covers a file without polylines.
      int32_t curves = 0;
      for (int32_t i = 0; i < jg.EntLineN; ++i)
        curves = std::max(curves, jg.EntLine[static_cast<size_t>(i)].CrvNo);
      EXPECT_EQ(curves, st.polylines);
    }
  }
  // Every round overwrites the same file, so one removal at the end is enough.
  std::filesystem::remove(path);
}

}  // namespace
