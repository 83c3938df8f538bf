// jwc_gen SEED COUNT cp932|utf8 OUTFILE [plan|drawing]
// Writes a generated exchange file of COUNT entities, shaped like a plan
// (the default) or a drawing, and prints, on one line, the bytes written
// and the entities of each kind.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "bench/ExchangeGen.h"

namespace {

// The whole argument has to be a number: 12x and an empty string fail, and so does -1 for the
// unsigned seed. v is meant for use only on success.
template <class T>
bool ParseNumber(std::string_view s, T& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// fclose stands before ok so that the file is closed even after a short write. Its result counts
// too, because buffered bytes may fail only when they are flushed.
bool WriteAll(const char* path, std::string_view bytes) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

int Usage() {
  std::fputs("usage: jwc_gen SEED COUNT cp932|utf8 OUTFILE [plan|drawing]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before argv[3] and argv[4] are used. Exit codes are 2 for bad arguments, 1 for a
  // failed conversion or write, and 0 for success.
  if (argc != 5 && argc != 6) return Usage();
  uint64_t seed = 0;
  int64_t count = 0;
  const std::string_view enc_name = argv[3];
  const std::string_view shape_name = argc == 6 ? argv[5] : "plan";
  if (!ParseNumber(argv[1], seed) || !ParseNumber(argv[2], count) || count < 0 ||
      (enc_name != "cp932" && enc_name != "utf8") ||
      (shape_name != "plan" && shape_name != "drawing"))
    return Usage();
  const auto enc = enc_name == "utf8" ? jwcgen::Encoding::Utf8 : jwcgen::Encoding::Cp932;
  const auto shape = shape_name == "drawing" ? jwcgen::Shape::Drawing : jwcgen::Shape::Plan;
  try {
    jwcgen::Stats st;
    // GenerateText fills st before EncodeFile runs. The text is encoded in full before the file is
    // opened, so a failed conversion leaves an existing OUTFILE untouched.
    const std::string bytes =
        jwcgen::EncodeFile(jwcgen::GenerateText(seed, count, &st, shape), enc);
    if (!WriteAll(argv[4], bytes)) {
      std::fprintf(stderr, "jwc_gen: cannot write %s\n", argv[4]);
      return 1;
    }
    std::printf(
        "bytes=%zu entities=%lld lines=%lld polylines=%lld texts=%lld circles=%lld "
        "arcs=%lld dims=%lld points=%lld marks=%lld solids=%lld\n",
        bytes.size(), static_cast<long long>(st.Total()), static_cast<long long>(st.lines),
        static_cast<long long>(st.polylines), static_cast<long long>(st.texts),
        static_cast<long long>(st.circles), static_cast<long long>(st.arcs),
        static_cast<long long>(st.dims), static_cast<long long>(st.points),
        static_cast<long long>(st.marks), static_cast<long long>(st.solids));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "jwc_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
