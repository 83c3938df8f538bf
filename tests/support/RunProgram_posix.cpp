#include "tests/support/RunProgram.h"

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "tests/support/RunProgram_posix.h"

namespace testsupport {

namespace {

// Leaves root for kNobodyId: groups first, while the right to change them
// is still there. False when any step fails.
bool DropToNobody() {
  const auto id = static_cast<gid_t>(kNobodyId);
  return setgroups(0, nullptr) == 0 && setgid(id) == 0 && setuid(static_cast<uid_t>(id)) == 0 &&
         getuid() == id && geteuid() == id;
}

// An empty /proc for this process and its children only.
bool HideProc() {
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("none", "/proc", "tmpfs", MS_RDONLY, nullptr) == 0;
}

// Sets up what limits asks for, in the child before exec.
bool Stage(const RunLimits& limits) {
  if (limits.fileSizeLimit != 0) {
    // As under a shell's ulimit: the signal as the system delivers it, not
    // as this test process may have set it aside.
    const rlimit r{limits.fileSizeLimit, limits.fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &r) != 0 || signal(SIGXFSZ, SIG_DFL) == SIG_ERR) return false;
  }
  if (limits.addressSpaceLimit != 0) {
    const rlimit r{limits.addressSpaceLimit, limits.addressSpaceLimit};
    if (setrlimit(RLIMIT_AS, &r) != 0) return false;
  }
  return !limits.withoutProc || HideProc();
}

// Forks the program in workDir; the child's pid, or -1. A child that cannot
// set up its limits, drop its rights or start the program ends with
// kNotStaged, 126 or 127.
pid_t Start(const std::string& program, const std::vector<std::string>& args,
            const std::string& workDir, const RunLimits& limits) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (!Stage(limits)) _exit(kNotStaged);
  if (limits.unprivileged && geteuid() == 0 && !DropToNobody()) _exit(126);
  if (chdir(workDir.c_str()) == 0) execv(program.c_str(), argv.data());
  _exit(127);
}

RunResult Outcome(int status, const rusage& usage) {
  RunResult r;
  r.peakRssKiB = usage.ru_maxrss;
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}

}  // namespace

std::string ProgramFileName() { return "linecolor"; }

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& workDir) {
  const pid_t pid = Start(program, args, workDir, RunLimits{});
  if (pid < 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool RunsAsRoot() { return geteuid() == 0; }

RunResult RunProgramWatched(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workDir, const RunLimits& limits) {
  const pid_t pid = Start(program, args, workDir, limits);
  if (pid < 0) return {};
  return *AwaitProgram(pid, limits);
}

int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& workDir, const RunLimits& limits) {
  return Start(program, args, workDir, limits);
}

std::optional<RunResult> AwaitProgram(int pid, const RunLimits& limits, bool wait) {
  const auto deadline = std::chrono::steady_clock::now() + limits.timeout;
  // Polled, with a pause that grows from 1 ms to 50 ms: short runs end
  // quickly, long ones cost little.
  auto pause = std::chrono::milliseconds(1);
  bool killed = false;
  for (;;) {
    int status = 0;
    rusage usage{};
    const pid_t got = wait4(pid, &status, killed ? 0 : WNOHANG, &usage);
    if (got == pid) {
      RunResult r = Outcome(status, usage);
      r.timedOut = killed;
      if (killed) r.exitCode = -1;
      return r;
    }
    if (got < 0 && errno != EINTR) return RunResult{};
    if (got == 0 && !wait) return std::nullopt;
    if (got == 0 && std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      killed = true;
      continue;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

}  // namespace testsupport
