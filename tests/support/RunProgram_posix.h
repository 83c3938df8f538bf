// Starting the built program on POSIX under watch: a time limit that kills a
// hung run, the run's peak memory, a run as the unprivileged user where the
// tests run as root (for whom file modes stop nothing), a file size limit,
// and a run that cannot find its own path.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// User and group id of "nobody", taken by unprivileged runs under root.
inline constexpr unsigned kNobodyId = 65534;

struct RunLimits {
  // A run still going after this is killed and reported as timed out.
  std::chrono::seconds timeout{120};
  // Under root, run as user and group kNobodyId with no supplementary
  // groups; as any other user, run as that user.
  bool unprivileged = false;
  // The file size limit (RLIMIT_FSIZE) in bytes, as ulimit -f sets it in
  // blocks of 1024; 0 for none.
  unsigned long fileSizeLimit = 0;
  // The address space limit (RLIMIT_AS) in bytes; 0 for none. Memory
  // beyond it is refused as on a machine that has no more.
  unsigned long addressSpaceLimit = 0;
  // Run with an empty /proc, in a mount namespace of its own, so that the
  // program cannot read its own path. Needs root; where the namespace
  // cannot be made the run ends with kNotStaged.
  bool withoutProc = false;
};

// Exit code of a run whose limits could not be set up.
inline constexpr int kNotStaged = 125;

struct RunResult {
  int exitCode = -1;  // -1: not started, killed or ended by a signal
  int signal = 0;     // the signal that ended the run, 0 for none
  bool timedOut = false;
  // The child's peak resident set, wait4's ru_maxrss. Linux also counts the
  // pages of the test process that the child held between fork and exec, so
  // this is an upper bound of the program's own peak.
  long peakRssKiB = 0;
};

RunResult RunProgramWatched(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workDir, const RunLimits& limits);

// The same in two halves, for a test that acts while the program runs:
// StartProgram gives the child's pid (-1 when it could not fork), and
// AwaitProgram waits for it under the limits; with wait false it returns
// at once, with nullopt while the program still runs.
int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& workDir, const RunLimits& limits);
std::optional<RunResult> AwaitProgram(int pid, const RunLimits& limits, bool wait = true);

// Whether an unprivileged run drops to kNobodyId.
bool RunsAsRoot();

}  // namespace testsupport
