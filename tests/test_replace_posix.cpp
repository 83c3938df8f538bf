// The program's save attacked as a hostile machine would: killed at every
// step, two runs at once, folders that refuse a new file for other reasons
// than rights, a link, a sync that fails while the file is written in
// place, another user's file in a sticky folder, ACLs and extended
// attributes. After each, JWC_TEMP.TXT holds the host's bytes or a whole
// answer, and no file of ours stays beside it.
//
// The same cases run the Windows program under wine where wine lets them be
// staged: the Windows build's CTest runs this program with LINECOLOR_WINE
// (wine), LINECOLOR_WINE_PROGRAM (linecolor.exe) and LINECOLOR_WINE_CLOSER
// (close_failure.exe, which closes a failure message) set. strace reaches only
// what the wine process does itself; wineserver makes and moves the files,
// so under wine a kill lands between two of its requests.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/Folders_posix.h"
#include "tests/support/Installed.h"
#include "tests/support/RunProgram_posix.h"
#include "tests/support/Support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LeftBeside;
using testsupport::ReadBytes;
using testsupport::RunLimits;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteBytes;

const std::string kStrace = "/usr/bin/strace";
const std::vector<std::string> kArgs = {"2", "1"};

// How the program under test is started: the native one, or the Windows one
// under wine.
struct Program {
  std::string built;                  // the file copied into each folder
  std::string name;                   // its name there
  std::vector<std::string> launcher;  // what starts it
  bool underWine = false;
  std::string closer;  // under wine, what closes a failure it tells, in runs not traced
};

const Program& TheProgram() {
  static const Program program = [] {
    const char* wine = std::getenv("LINECOLOR_WINE");
    const char* exe = std::getenv("LINECOLOR_WINE_PROGRAM");
    const char* closer = std::getenv("LINECOLOR_WINE_CLOSER");
    if (wine == nullptr || exe == nullptr || closer == nullptr) {
      return Program{std::string(PROGRAM_DIR) + "/linecolor", "linecolor", {}, false, {}};
    }
    utsname machine{};
    uname(&machine);
    // Wine runs without address space randomisation (cmake/wine-run.sh). A
    // failure the program tells stays on the screen until a user closes
    // it: the closer does, as a user would.
    return Program{
        exe, "linecolor.exe", {"/usr/bin/setarch", machine.machine, "-R", wine}, true, closer};
  }();
  return program;
}

bool UnderWine() { return TheProgram().underWine; }

// The host's selection, with blank lines after it that no answer repeats:
// the answer is shorter, so that a write in place must cut the file. The
// circles make an answer of two pieces (4 MiB each), so that every
// attack meets a save whose new file has pieces written before its end.
std::string Selection() {
  static const std::string selection = [] {
    std::string s = ReadBytes(testsupport::FixturePath("selection.cp932.in"));
    for (int k = 0; k < 450'000; ++k) s += "ci 1 2 3\r\n";
    for (int k = 0; k < 1000; ++k) s += "\r\n";
    return s;
  }();
  return selection;
}

// The program installed in a folder with the host's selection beside it,
// run from another folder.
class Home {
 public:
  explicit Home(std::string dir, bool withSelection = true) : dir_(std::move(dir)) {
    fs::copy_file(TheProgram().built, Program());
    if (withSelection) WriteBytes(Temp(), Selection());
  }
  const std::string& Dir() const { return dir_; }
  std::string Program() const { return dir_ + "/" + TheProgram().name; }
  std::string Temp() const { return dir_ + "/JWC_TEMP.TXT"; }
  std::string Dat() const { return dir_ + "/linecolor.dat"; }

  // A run left alone: under wine through the closer, so that a failure
  // told does not wait for a user.
  RunResult Run(const std::vector<std::string>& args = kArgs, RunLimits limits = {}) const {
    const std::vector<std::string> command = Command(true);
    return testsupport::RunProgramWatched(command.front(), Rest(command, args), work_.path(),
                                          limits);
  }
  // Under strace, which logs to log and does what options say.
  RunResult RunTraced(const std::vector<std::string>& options, const std::string& log = "/dev/null",
                      const std::vector<std::string>& args = kArgs, RunLimits limits = {}) const {
    return testsupport::RunProgramWatched(kStrace, Traced(options, log, args), work_.path(),
                                          limits);
  }
  int StartTraced(const std::vector<std::string>& options, const std::string& log,
                  const std::vector<std::string>& args) const {
    return testsupport::StartProgram(kStrace, Traced(options, log, args), work_.path(),
                                     RunLimits{});
  }

  // Where strace is to look under wine: wine opens the files through its
  // drive Z:, and strace matches that spelling as it is given.
  std::vector<std::string> WinePaths() const {
    const std::string drive = std::string(std::getenv("WINEPREFIX")) + "/dosdevices/z:";
    return {"--quiet=path-resolution",
            "-P",
            dir_,
            "-P",
            drive + dir_,
            "-P",
            Temp(),
            "-P",
            drive + Temp()};
  }

 private:
  std::vector<std::string> Command(bool closing = false) const {
    std::vector<std::string> command = TheProgram().launcher;
    if (closing && !TheProgram().closer.empty()) command.push_back(TheProgram().closer);
    command.push_back(Program());
    return command;
  }
  static std::vector<std::string> Rest(const std::vector<std::string>& command,
                                       const std::vector<std::string>& args) {
    std::vector<std::string> rest(command.begin() + 1, command.end());
    rest.insert(rest.end(), args.begin(), args.end());
    return rest;
  }
  std::vector<std::string> Traced(const std::vector<std::string>& options, const std::string& log,
                                  const std::vector<std::string>& args) const;
  std::vector<std::string> TracedCommand(const std::vector<std::string>& options,
                                         const std::string& log,
                                         const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"-f", "-y", "-o", log};
    all.insert(all.end(), options.begin(), options.end());
    all.push_back("--");
#if defined(__SANITIZE_ADDRESS__)
    // The leak check cannot run under ptrace; everything else can.
    all.insert(all.end(), {"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0"});
#endif
    const std::vector<std::string> command = Command();
    all.insert(all.end(), command.begin(), command.end());
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }

  std::string dir_;
  TempDir work_;
};

// A home in a fresh temporary folder.
struct PlainHome {
  TempDir dir;
  Home home{dir.path()};
};

// The answer the program gives to the selection with args, when nothing
// disturbs it.
const std::string& AnswerTo(const std::vector<std::string>& args) {
  static std::map<std::vector<std::string>, std::string> answers;
  auto found = answers.find(args);
  if (found == answers.end()) {
    PlainHome plain;
    EXPECT_EQ(plain.home.Run(args).exitCode, 0);
    found = answers.emplace(args, ReadBytes(plain.home.Temp())).first;
  }
  return found->second;
}

// The first program that wine starts with a window starts wine's desktop
// process too, which lives on; under strace -f the trace would wait for it.
// An untraced run first starts it.
std::vector<std::string> Home::Traced(const std::vector<std::string>& options,
                                      const std::string& log,
                                      const std::vector<std::string>& args) const {
  if (UnderWine()) static_cast<void>(AnswerTo(kArgs));
  return TracedCommand(options, log, args);
}

// The bytes are one of those allowed.
testing::AssertionResult OneOf(const std::optional<std::string>& bytes,
                               const std::vector<std::string>& allowed) {
  if (!bytes) return testing::AssertionFailure() << "JWC_TEMP.TXT is missing";
  if (std::find(allowed.begin(), allowed.end(), *bytes) != allowed.end()) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "JWC_TEMP.TXT holds " << bytes->size()
                                     << " bytes that are neither the selection nor a whole answer";
}

std::optional<std::string> Holds(const std::string& path) {
  if (!fs::exists(path)) return std::nullopt;
  return ReadBytes(path);
}

ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// No new file of a write stays beside the exchange file nor the position
// file.
void ExpectNothingLeft(const Home& home) {
  EXPECT_EQ(LeftBeside(home.Temp()), std::vector<std::string>{});
  EXPECT_EQ(LeftBeside(home.Dat()), std::vector<std::string>{});
}

// strace's log: every call of a syscall as "<pid> <name>(", with the
// paths of descriptors (-y).
std::vector<std::string> Calls(const std::string& log) {
  static const std::regex call(R"(^\d+ +(\w+)\()");
  std::vector<std::string> lines;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, call)) lines.push_back(line);
  }
  return lines;
}

std::string SyscallOf(const std::string& line) {
  static const std::regex call(R"(^\d+ +(\w+)\()");
  std::smatch m;
  std::regex_search(line, m, call);
  return m[1];
}

// The thread that made the call. strace counts the calls that inject's
// "when" names in each thread by itself, and the answer is written on a
// thread of its own.
std::string ThreadOf(const std::string& line) { return line.substr(0, line.find(' ')); }

bool TraceWorks() { return fs::exists(kStrace); }

// ---------------------------------------------------------------------------
// Killed at every step of the save. Natively every call that makes, writes,
// syncs, moves, deletes or closes a file after the selection was read is a
// step; under wine, every time the program looks into its folder (before
// each request that makes or moves a file there). After each kill the file
// holds the selection or the whole answer, and the next run leaves nothing
// beside it.

struct KillPoint {
  std::string syscall;
  int call;  // counted from the start of the run, as strace's "when"
};

std::vector<std::string> KilledSyscalls() {
  if (UnderWine()) return {"openat"};
  return {"openat", "pwrite64",  "write",  "fdatasync", "fsync",    "fchmod",
          "fchown", "fsetxattr", "flock",  "rename",    "renameat", "renameat2",
          "unlink", "unlinkat",  "linkat", "ftruncate", "close"};
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

// The calls after the first read of the selection, from a run left alone.
std::vector<KillPoint> KillPoints() {
  PlainHome plain;
  TempDir logs;
  std::vector<std::string> options = {"-e", "trace=read," + Joined(KilledSyscalls())};
  if (UnderWine()) {
    const std::vector<std::string> paths = plain.home.WinePaths();
    options.insert(options.end(), paths.begin(), paths.end());
  }
  EXPECT_EQ(plain.home.RunTraced(options, logs.file("log")).exitCode, 0);
  std::map<std::pair<std::string, std::string>, int> seen;
  std::set<std::pair<std::string, int>> taken;
  std::vector<KillPoint> points;
  bool read = false;
  for (const std::string& line : Calls(logs.file("log"))) {
    const std::string syscall = SyscallOf(line);
    if (syscall == "read") {
      read = read || line.find("/JWC_TEMP.TXT>") != std::string::npos;
      continue;
    }
    const int n = ++seen[{ThreadOf(line), syscall}];
    if (read && taken.insert({syscall, n}).second) points.push_back({syscall, n});
  }
  return points;
}

TEST(Save, KilledAtEveryStepLeavesTheSelectionOrTheWholeAnswer) {
  if (!TraceWorks()) GTEST_SKIP() << "strace is not installed (scripts/setup)";
  const std::string& answer = AnswerTo(kArgs);
  const std::vector<KillPoint> points = KillPoints();
  ASSERT_FALSE(points.empty()) << "no step of the save was seen";
  for (const KillPoint& p : points) {
    SCOPED_TRACE("killed at " + p.syscall + " #" + std::to_string(p.call));
    PlainHome plain;
    const Home& home = plain.home;
    std::vector<std::string> options = {
        "-e", "inject=" + p.syscall + ":signal=KILL:when=" + std::to_string(p.call)};
    if (UnderWine()) {
      const std::vector<std::string> paths = home.WinePaths();
      options.insert(options.end(), paths.begin(), paths.end());
    }
    const RunResult killed = home.RunTraced(options);
    EXPECT_FALSE(killed.timedOut);
    const std::optional<std::string> after = Holds(home.Temp());
    EXPECT_TRUE(OneOf(after, {Selection(), answer}));
    // The next run clears what the killed one left.
    EXPECT_EQ(home.Run().exitCode, 0);
    ExpectNothingLeft(home);
    if (after == Selection()) {
      EXPECT_EQ(Holds(home.Temp()), answer);
    }
  }
}

// A whole answer that an ended run left beside a missing file is never put
// in its place, however it came there: the next run answers as with no
// file at all and removes it.
TEST(Save, AWholeAnswerLeftBesideAMissingFileStaysOutOfPlace) {
  TempDir empty;
  const Home none(empty.path(), false);
  ASSERT_EQ(none.Run().exitCode, 0);
  const std::string answerToNone = ReadBytes(none.Temp());
  PlainHome plain;
  const Home& home = plain.home;
  fs::remove(home.Temp());
  WriteBytes(home.Temp() + ".0123456789abcdef.new", AnswerTo(kArgs));
  EXPECT_EQ(home.Run().exitCode, 0);
  EXPECT_TRUE(OneOf(Holds(home.Temp()), {answerToNone}));
  ExpectNothingLeft(home);
}

// ---------------------------------------------------------------------------
// Two runs in one folder. The first is stopped in the middle of its save,
// the second runs until it is stopped at the same place; then both are let
// go, the first alone first where that shows more. Whenever they are
// stopped or have ended, the file holds the selection or a whole answer of
// one of them.

// How a run is stopped: SIGSTOP injected after the call that strace's
// options name (the call runs; the signal comes as it returns).
struct StopPoint {
  const char* name;
  // The options; empty when the point cannot be found.
  std::function<std::vector<std::string>()> options;
  bool underWine;
  // The first ends while the second is still stopped. Under wine with a
  // real display a stopped window holds up another one that closes (the
  // activation goes to it), so there both go on at once.
  bool inTurn;
};

void PrintTo(const StopPoint& p, std::ostream* os) { *os << p.name; }

const StopPoint kStopPoints[] = {
    // Natively: at the first lock the run takes, on its new file, there and
    // still empty (or, when an earlier run's new file is there, on that one,
    // to see whether its run still lives).
    {"after its first lock",
     []() -> std::vector<std::string> {
       return {"-e", "trace=flock", "-e", "inject=flock:signal=STOP:when=1"};
     },
     false, true},
    // The whole answer is written into the new file (or, where the program
    // writes in place, over the selection), nothing more.
    {"after its first write",
     []() -> std::vector<std::string> {
       return {"-e", "trace=pwrite64", "-e", "inject=pwrite64:signal=STOP:when=1"};
     },
     true, false},
};

// A run under strace that stops itself at a point and waits to be let go.
// strace counts the calls of each thread by itself, so a run whose answer
// is written on a thread of its own stops again at a later call of the
// point's kind (its position file): once let go, it is let go again
// whenever it stops, until it ends.
class StoppedRun {
 public:
  StoppedRun(const Home& home, const std::vector<std::string>& options,
             const std::vector<std::string>& args)
      : pid_(home.StartTraced(options, logs_.file("log"), args)) {}
  ~StoppedRun() {
    for (const int tracee : Tracees()) kill(tracee, SIGKILL);
    if (pid_ > 0) testsupport::AwaitProgram(pid_, RunLimits{});
  }
  StoppedRun(const StoppedRun&) = delete;
  StoppedRun& operator=(const StoppedRun&) = delete;

  // Waits until the run is stopped (true) or has ended (false). The time
  // limit only keeps a broken run from hanging the test.
  bool Stopped() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      if (!Tracees().empty()) return true;
      if (const std::optional<RunResult> r = testsupport::AwaitProgram(pid_, RunLimits{}, false)) {
        pid_ = -1;
        exitCode_ = r->exitCode;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Lets the run go on.
  void Continue() {
    for (const int tracee : Tracees()) kill(tracee, SIGCONT);
    going_ = true;
  }

  // Waits for its end, letting it go each time it stops: its exit code.
  // SIGCONT to a thread that runs does nothing.
  int Ended() {
    while (pid_ > 0) {
      if (const std::optional<RunResult> r = testsupport::AwaitProgram(pid_, RunLimits{}, false)) {
        pid_ = -1;
        exitCode_ = r->exitCode;
        break;
      }
      if (going_) Continue();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exitCode_;
  }

 private:
  // The threads strace saw stopped so far.
  std::set<int> Tracees() const {
    static const std::regex stop(R"(^(\d+) +--- stopped by SIGSTOP ---)");
    std::set<int> tracees;
    std::ifstream in(logs_.file("log"));
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
      if (std::regex_search(line, m, stop)) tracees.insert(std::stoi(m[1]));
    }
    return tracees;
  }

  TempDir logs_;
  int pid_;
  bool going_ = false;
  int exitCode_ = -1;  // once it has ended
};

class TwoRuns : public testing::TestWithParam<StopPoint> {};

TEST_P(TwoRuns, LeaveTheSelectionOrAWholeAnswer) {
  const StopPoint& p = GetParam();
  if (!TraceWorks()) GTEST_SKIP() << "strace is not installed (scripts/setup)";
  if (UnderWine() && !p.underWine) {
    GTEST_SKIP() << "wineserver makes the files: no call of the program stands for it";
  }
  const std::vector<std::string> second = {"3", "1"};
  const std::vector<std::string> allowed = {Selection(), AnswerTo(kArgs), AnswerTo(second)};
  PlainHome plain;
  const Home& home = plain.home;
  const std::vector<std::string> options = p.options();
  ASSERT_FALSE(options.empty()) << "the point was not found";
  StoppedRun first(home, options, kArgs);
  ASSERT_TRUE(first.Stopped());
  EXPECT_TRUE(OneOf(Holds(home.Temp()), allowed)) << "while the first is stopped";
  StoppedRun other(home, options, second);
  other.Stopped();
  EXPECT_TRUE(OneOf(Holds(home.Temp()), allowed)) << "while both are stopped";
  first.Continue();
  if (p.inTurn) {
    first.Ended();
    EXPECT_TRUE(OneOf(Holds(home.Temp()), allowed)) << "once the first has ended";
  }
  other.Continue();
  EXPECT_EQ(first.Ended(), 0);
  EXPECT_EQ(other.Ended(), 0);
  EXPECT_TRUE(OneOf(Holds(home.Temp()), allowed)) << "once both have ended";
  ExpectNothingLeft(home);
}

INSTANTIATE_TEST_SUITE_P(Save, TwoRuns, testing::ValuesIn(kStopPoints),
                         testsupport::CaseName<StopPoint>);

// ---------------------------------------------------------------------------
// Folders as a hostile machine makes them, each with the fault that shows
// what a write in place risks there. In place is right only where the folder
// refuses the new file; everywhere else the file keeps the host's bytes or
// is replaced whole by a new file.

enum class Stage {
  NoInode,       // a file system without a free inode
  LongPath,      // a folder whose path is near the length limit
  Link,          // JWC_TEMP.TXT is a link to a file in another folder
  Immutable,     // a folder that takes no new entry (chattr +i), run as root
  ReadOnly,      // a folder the program may not write, run as nobody
  StickyOthers,  // a sticky folder, the file another user's, run as nobody
};

enum class After {
  Selection,  // the host's bytes
  Replaced,   // the whole answer, in a new file
  InPlace,    // the whole answer, written into the old file
};

struct FolderCase {
  const char* name;
  Stage stage;
  std::vector<std::string> faults;  // strace options; none: not traced
  After after;
  bool underWine = false;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kKilledAtTheCut = {"-e", "inject=ftruncate:signal=KILL"};

const FolderCase kFolderCases[] = {
    {"no free inode: no answer", Stage::NoInode, {}, After::Selection, true},
    {"no free inode, killed at the cut", Stage::NoInode, kKilledAtTheCut, After::Selection},
    // Where nothing was changed, nothing is deleted.
    {"no free inode, the write and the cut back fail",
     Stage::NoInode,
     {"-e", "inject=pwrite64:error=ENOSPC:when=1", "-e", "inject=ftruncate:error=EIO"},
     After::Selection},
    {"folder path at the length limit", Stage::LongPath, {}, After::Replaced},
    {"folder path at the length limit, killed at the cut", Stage::LongPath, kKilledAtTheCut,
     After::Replaced},
    {"link", Stage::Link, {}, After::Replaced, true},
    {"link, killed at the cut", Stage::Link, kKilledAtTheCut, After::Replaced},
    {"immutable folder: in place", Stage::Immutable, {}, After::InPlace, true},
    // The selection's tail goes back too.
    {"read-only folder, the sync fails",
     Stage::ReadOnly,
     {"-e", "inject=fdatasync:error=EIO:when=1"},
     After::Selection},
    // The folder takes the new file but refuses the move: never in place.
    {"sticky folder, another user's file: not saved", Stage::StickyOthers, {}, After::Selection},
};

// A small tmpfs mounted for the test's lifetime.
class Mount {
 public:
  explicit Mount(const std::string& options) {
    mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~Mount() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

// A folder staged for a case, and the file whose bytes are looked at (a
// link's target).
class StagedFolder {
 public:
  explicit StagedFolder(Stage stage) : stage_(stage) {}

  // Why the stage cannot be made here, or nullopt once the home stands.
  std::optional<std::string> Make() {
    const bool root = geteuid() == 0;
    switch (stage_) {
      case Stage::NoInode:
        if (!root) return "mounting a file system needs root";
        // The folder, the program and the selection: nothing more.
        mount_.emplace("size=64m,nr_inodes=3");
        if (!mount_->mounted()) return "no tmpfs here";
        home_.emplace(mount_->path());
        break;
      case Stage::LongPath: {
        // JWC_TEMP.TXT itself fits the limit of 4095 bytes, with no room
        // for the ".new" of a name beside it.
        std::string dir = top_.path();
        while (dir.size() < 4080) {
          const std::size_t part = std::clamp<std::size_t>(4080 - dir.size() - 1, 1, 200);
          dir += '/';
          dir.append(part, 'd');
        }
        fs::create_directories(dir);
        home_.emplace(dir);
        break;
      }
      case Stage::Link:
        fs::create_directory(top_.file("home"));
        fs::create_directory(top_.file("elsewhere"));
        home_.emplace(top_.file("home"), false);
        WriteBytes(top_.file("elsewhere/selection.txt"), Selection());
        fs::create_symlink("../elsewhere/selection.txt", home_->Temp());
        break;
      case Stage::Immutable:
        if (!root) return "an immutable folder needs root";
        home_.emplace(top_.path());
        closed_.emplace(top_.path());
        if (!closed_->closed()) return "this file system has no immutable folders";
        break;
      case Stage::ReadOnly:
      case Stage::StickyOthers:
        if (!root) return "the run as another user needs root";
        home_.emplace(top_.path());
        fs::permissions(home_->Temp(),
                        fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                           fs::perms::others_exec));
        fs::permissions(top_.path(), stage_ == Stage::ReadOnly
                                         ? fs::perms::owner_all | fs::perms::group_read |
                                               fs::perms::group_exec | fs::perms::others_read |
                                               fs::perms::others_exec
                                         : fs::perms::all | fs::perms::sticky_bit);
        break;
    }
    return std::nullopt;
  }

  const Home& home() const { return *home_; }
  bool AsNobody() const { return stage_ == Stage::ReadOnly || stage_ == Stage::StickyOthers; }
  std::string Looked() const {
    return stage_ == Stage::Link ? top_.file("elsewhere/selection.txt") : home_->Temp();
  }
  ~StagedFolder() {
    closed_.reset();
    if (stage_ == Stage::ReadOnly) fs::permissions(top_.path(), fs::perms::owner_all);
  }
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

 private:
  Stage stage_;
  TempDir top_;
  std::optional<Mount> mount_;
  std::optional<Home> home_;
  std::optional<testsupport::ClosedFolder> closed_;
};

class Folders : public testing::TestWithParam<FolderCase> {};

TEST_P(Folders, WriteInPlaceOnlyWhereTheFolderRefuses) {
  const FolderCase& c = GetParam();
  if (UnderWine() && !c.underWine) GTEST_SKIP() << "not staged under wine";
  if (!c.faults.empty() && !TraceWorks()) GTEST_SKIP() << "strace is not installed (scripts/setup)";
  StagedFolder staged(c.stage);
  if (const std::optional<std::string> why = staged.Make()) GTEST_SKIP() << *why;
  const Home& home = staged.home();
  const std::string looked = staged.Looked();
  const ino_t before = Inode(looked);
  RunLimits limits;
  limits.unprivileged = staged.AsNobody();
  const RunResult r = c.faults.empty() ? home.Run(kArgs, limits)
                                       : home.RunTraced(c.faults, "/dev/null", kArgs, limits);
  // Every run ends by itself: the kills wait at a cut, which only a write
  // in place over a longer file makes, and no row with a kill calls for one.
  EXPECT_EQ(r.exitCode, 0);
  const std::string& answer = AnswerTo(kArgs);
  switch (c.after) {
    case After::Selection:
      EXPECT_TRUE(OneOf(Holds(looked), {Selection()}));
      break;
    case After::Replaced:
      EXPECT_TRUE(OneOf(Holds(looked), {answer}));
      EXPECT_NE(Inode(looked), before) << "written in place";
      break;
    case After::InPlace:
      EXPECT_TRUE(OneOf(Holds(looked), {answer}));
      EXPECT_EQ(Inode(looked), before);
      break;
  }
  if (c.stage == Stage::Link) {
    EXPECT_TRUE(fs::is_symlink(home.Temp()));
    EXPECT_EQ(LeftBeside(looked), std::vector<std::string>{});
  }
  ExpectNothingLeft(home);
}

INSTANTIATE_TEST_SUITE_P(Save, Folders, testing::ValuesIn(kFolderCases),
                         testsupport::CaseName<FolderCase>);

// ---------------------------------------------------------------------------
// The new file takes over the old one's extended attributes, ACLs among
// them: who may read and write the drawing's data stays as it was.

std::map<std::string, std::string> Attributes(const std::string& path) {
  std::map<std::string, std::string> out;
  std::string names(4096, '\0');
  const ssize_t n = ::listxattr(path.c_str(), names.data(), names.size());
  for (std::size_t at = 0; n > 0 && at < static_cast<std::size_t>(n);
       at += std::strlen(names.c_str() + at) + 1) {
    std::string value(4096, '\0');
    const ssize_t got = ::getxattr(path.c_str(), names.c_str() + at, value.data(), value.size());
    value.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    out[names.c_str() + at] = value;
  }
  return out;
}

TEST(Save, ExtendedAttributesAndAclsStay) {
  if (UnderWine()) GTEST_SKIP() << "Windows keeps its own attributes (test_platform_win32)";
  PlainHome plain;
  const Home& home = plain.home;
  const std::string temp = home.Temp();
  if (::setxattr(temp.c_str(), "user.sorvik.layer", "5", 1, 0) != 0) {
    GTEST_SKIP() << "no extended attributes on this file system";
  }
  const std::string acl = "setfacl -m u:65534:rw " + temp;
  if (!fs::exists("/usr/bin/setfacl") || std::system(acl.c_str()) != 0) {
    GTEST_SKIP() << "no setfacl, or no ACLs here (scripts/setup installs acl)";
  }
  const std::map<std::string, std::string> before = Attributes(temp);
  ASSERT_EQ(before.count("system.posix_acl_access"), 1u);
  const ino_t inode = Inode(temp);
  EXPECT_EQ(home.Run().exitCode, 0);
  EXPECT_EQ(Holds(temp), AnswerTo(kArgs));
  EXPECT_NE(Inode(temp), inode);
  EXPECT_EQ(Attributes(temp), before);
}

}  // namespace
