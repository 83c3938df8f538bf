// bench_entallp [REPS] [CURVES...]
// Times S_EntAllp (and S_EntAll, for reference) on models of polyline
// curves of two lines each, and prints a Markdown table of medians: the time
// per curve stays flat when the write-back grows linearly with the model.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include "bench/Timing.h"

namespace {

using Clock = std::chrono::steady_clock;
using benchtime::Median;
using benchtime::ThreadCpuSeconds;

// A size whose first run takes longer than this is run only once, so that a
// write-back that grows faster than linearly still ends in reasonable time.
constexpr double kSlowRunSeconds = 20.0;

template <class Rec>
Rec& Append(std::vector<Rec>& arr, int32_t& count) {
  ++count;
  GrowBlock(arr, count);
  Rec& r = arr[static_cast<size_t>(count) - 1];
  r = Rec{};
  return r;
}

void AddLine(TJGdata& jg, int32_t crv, double x1, double y1, double x2, double y2) {
  TJwwEntNo& e = Append(jg.EntNo, jg.EntN);
  e.yn = KIND_LINE;
  e.no = jg.EntLineN;
  TJwwEntLine& l = Append(jg.EntLine, jg.EntLineN);
  l.att.Col = 1 + crv % 8;
  l.att.Ltp = 1;
  l.CrvNo = crv;
  l.x1 = x1;
  l.y1 = y1;
  l.x2 = x2;
  l.y2 = y2;
}

// Curve c: an L of two lines, as the reader fills the model from "pl", two
// coordinate lines and "#".
std::unique_ptr<TJGdata> CurveModel(int32_t curves) {
  auto jg = std::make_unique<TJGdata>();
  for (int32_t c = 1; c <= curves; ++c) {
    const double x = 10.25 * (c % 1000), y = 7.125 * (c / 1000);
    AddLine(*jg, c, x, y, x + 1.5, y);
    AddLine(*jg, c, x + 1.5, y, x + 1.5, y + 2.25);
  }
  jg->S_Init();
  return jg;
}

struct Timing {
  double cpu = 0;   // median CPU seconds
  double wall = 0;  // median wall seconds
  int runs = 0;
  int32_t lines = 0;  // output lines of the last run
};

// One untimed run first, so that the first figure does not carry the
// heap's first growth and cold caches.
template <class Op>
Timing Measure(int32_t curves, int reps, Op op) {
  std::vector<double> cpu, wall;
  int32_t lines = 0;
  op(*CurveModel(curves));
  for (int r = 0; r < reps; ++r) {
    auto jg = CurveModel(curves);
    const double c0 = ThreadCpuSeconds();
    const auto t0 = Clock::now();
    op(*jg);
    wall.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    cpu.push_back(ThreadCpuSeconds() - c0);
    lines = jg->t_MemN;
    if (wall.back() > kSlowRunSeconds) break;
  }
  return {Median(cpu), Median(wall), static_cast<int>(cpu.size()), lines};
}

template <class T>
bool Parse(std::string_view s, T& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size() && v > 0;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 5;
  if (argc > 1 && !Parse(argv[1], reps)) {
    std::fputs("usage: bench_entallp [REPS] [CURVES...]\n", stderr);
    return 2;
  }
  std::vector<int32_t> sizes;
  for (int i = 2; i < argc; ++i) {
    int32_t c = 0;
    if (!Parse(argv[i], c)) {
      std::fputs("usage: bench_entallp [REPS] [CURVES...]\n", stderr);
      return 2;
    }
    sizes.push_back(c);
  }
  if (sizes.empty()) sizes = {1000, 10000, 100000};

  std::puts(
      "| curves | entities | S_EntAllp CPU | per curve | S_EntAllp wall | runs | "
      "S_EntAll CPU | per curve | output lines |");
  std::puts("|---:|---:|---:|---:|---:|---:|---:|---:|---:|");
  for (const int32_t curves : sizes) {
    const Timing p =
        Measure(curves, reps, [](TJGdata& jg) { jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0); });
    const Timing a =
        Measure(curves, reps, [](TJGdata& jg) { jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0); });
    std::printf("| %d | %d | %.2f ms | %.3f µs | %.2f ms | %d | %.2f ms | %.3f µs | %d |\n", curves,
                2 * curves, p.cpu * 1e3, p.cpu * 1e6 / curves, p.wall * 1e3, p.runs, a.cpu * 1e3,
                a.cpu * 1e6 / curves, p.lines);
    std::fflush(stdout);
  }
  return 0;
}
