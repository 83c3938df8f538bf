// bench_writeback FILE [REPS [NAME...]]
// Reads the exchange file FILE into a model once, then times the write-backs
// on it, each after the opening commands: S_EntAll, S_EntAllp and
// S_EntAllKept (or those NAMEd, for a profile of one), in turn within each
// round so that a busy moment of the machine hits all alike. Prints a
// Markdown table of medians.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include "bench/Timing.h"
#include "platform/Utf.h"

namespace {

using Clock = std::chrono::steady_clock;
using Walk = TJGdata::TWriteBack (TJGdata::*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                              int32_t, int32_t);

struct Candidate {
  const char* name;
  Walk walk;
  std::vector<double> cpu, wall;
  int32_t lines = 0;
};

int Usage() {
  std::fputs("usage: bench_writeback FILE [REPS [NAME...]]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  int reps = 7;
  if (argc >= 3) {
    const std::string_view s = argv[2];
    const auto r = std::from_chars(s.data(), s.data() + s.size(), reps);
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size() || reps < 1) return Usage();
  }
  TJGdata jg;
  if (!jg.OpenTempFile(utf::NameToText(argv[1]))) {
    std::fprintf(stderr, "bench_writeback: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<Candidate> candidates = {{"S_EntAll", &TJGdata::S_EntAll, {}, {}},
                                       {"S_EntAllp", &TJGdata::S_EntAllp, {}, {}},
                                       {"S_EntAllKept", &TJGdata::S_EntAllKept, {}, {}}};
  if (argc > 3) {
    std::erase_if(candidates, [&](const Candidate& c) {
      for (int i = 3; i < argc; ++i)
        if (std::strcmp(argv[i], c.name) == 0) return false;
      return true;
    });
    if (candidates.empty()) return Usage();
  }
  // One untimed round first: the heap's first growth and cold caches.
  for (int r = -1; r < reps; ++r) {
    for (Candidate& c : candidates) {
      // An empty buffer that keeps the room of the last round, as a buffer
      // emptied into a file keeps it.
      jg.t_Mem.resize(0);
      jg.t_MemN = 0;
      jg.S_Opening();
      const double c0 = benchtime::ThreadCpuSeconds();
      const auto t0 = Clock::now();
      (jg.*c.walk)(-1, -1, -1, -1, -1, -1, -1, 0);
      const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
      const double cpu = benchtime::ThreadCpuSeconds() - c0;
      if (r < 0) continue;
      c.wall.push_back(wall);
      c.cpu.push_back(cpu);
      c.lines = jg.t_MemN;
    }
  }
  std::printf("| write-back | entities | answer lines | CPU | wall | × %s (CPU) |\n",
              candidates[0].name);
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  const double base = benchtime::Median(candidates[0].cpu);
  for (const Candidate& c : candidates) {
    const double cpu = benchtime::Median(c.cpu);
    std::printf("| %s | %d | %d | %.1f ms | %.1f ms | %.2f |\n", c.name, jg.EntN, c.lines,
                cpu * 1e3, benchtime::Median(c.wall) * 1e3, cpu / base);
  }
  return 0;
}
