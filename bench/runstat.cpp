// runstat [-C DIR] -- COMMAND [ARGS...]
// Runs COMMAND (in DIR) and prints
//   WALL_SECONDS PEAK_RSS_KB EXIT_STATUS USER_SECONDS SYSTEM_SECONDS
// the wall time from start to exit, the largest resident set of the command
// or of any process it waited for, and the CPU time in user and kernel mode
// of the command and its children.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

namespace {

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int Usage() {
  std::fputs("usage: runstat [-C DIR] -- COMMAND [ARGS...]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* dir = nullptr;
  int i = 1;
  if (i + 1 < argc && std::string_view(argv[i]) == "-C") {
    dir = argv[i + 1];
    i += 2;
  }
  if (i >= argc || std::string_view(argv[i]) != "--" || i + 1 >= argc) return Usage();
  char** cmd = argv + i + 1;

  const double start = Now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("runstat: fork");
    return 1;
  }
  if (pid == 0) {
    if (dir && chdir(dir) != 0) _exit(126);
    execvp(cmd[0], cmd);
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) < 0) {
    std::perror("runstat: wait4");
    return 1;
  }
  const double wall = Now() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const auto secs = [](const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
  };
  std::printf("%.6f %ld %d %.6f %.6f\n", wall, ru.ru_maxrss, code, secs(ru.ru_utime),
              secs(ru.ru_stime));
  return 0;
}
