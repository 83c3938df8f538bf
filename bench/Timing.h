// Timing helpers of the in-process benchmarks.
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

namespace benchtime {

// CPU time of this thread, user and kernel: steadier than the wall clock
// on a machine that others share.
inline double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace benchtime
