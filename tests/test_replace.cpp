// The shared rules of the replace (platform/Replace.h, platform/FileCalls.h)
// on a file and a folder held in memory, whose every call can be made to
// fail: what the file holds after each failure, on both platforms. The
// built program meets real folders in test_replace_posix.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileCalls.h"
#include "platform/ReplaceSteps.h"

namespace {

using platform::Step;
using platform::Target;
using platform::WriteResult;

// A file in memory. A write stops where the file would grow beyond maxSize
// (a full disk, a size limit); the n-th Flush or SetSize fails when
// failFlush or failSetSize is n.
struct MemoryFile {
  std::string& bytes;
  std::size_t maxSize = std::string::npos;
  int failFlush = 0;
  int failSetSize = 0;
  int flushes = 0;
  int setSizes = 0;

  bool Size(uint64_t& size) const {
    size = bytes.size();
    return true;
  }
  bool ReadAt(uint64_t offset, char* to, std::size_t n) const {
    if (offset + n > bytes.size()) return false;
    std::copy_n(bytes.data() + offset, n, to);
    return true;
  }
  std::size_t WriteAt(uint64_t offset, std::string_view b) {
    const auto at = static_cast<std::size_t>(offset);
    const std::size_t room = std::min(b.size(), maxSize - std::min(maxSize, at));
    if (bytes.size() < at + room) bytes.resize(at + room, '\0');
    std::copy_n(b.data(), room, bytes.data() + at);
    return room;
  }
  bool SetSize(uint64_t size) {
    if (++setSizes == failSetSize) return false;
    bytes.resize(static_cast<std::size_t>(size), '\0');
    return true;
  }
  bool Flush() { return ++flushes != failFlush; }
};

struct InPlaceCase {
  const char* name;
  std::string old;
  std::string bytes;
  std::size_t maxSize = std::string::npos;
  int failFlush = 0;
  int failSetSize = 0;
  WriteResult result;
  std::string after;  // what the file holds then
};

const std::string kOld = "ci 0 0 5\r\nci 1 1 5\r\nci 2 2 5\r\n";  // 30 bytes
const std::string kShort = "hd\r\nhq\r\n";
const std::string kLong = kOld + kOld;

const InPlaceCase kInPlaceCases[] = {
    {"shorter", kOld, kShort, std::string::npos, 0, 0, WriteResult::Written, kShort},
    {"longer", kOld, kLong, std::string::npos, 0, 0, WriteResult::Written, kLong},
    {"cut by a full disk", kOld, kLong, 40, 0, 0, WriteResult::Untouched, kOld},
    // The old tail beyond the answer goes back too, not zeros.
    {"shorter, then the sync fails", kOld, kShort, std::string::npos, 1, 0, WriteResult::Untouched,
     kOld},
    {"shorter, the sync after the cut fails", kOld, kShort, std::string::npos, 2, 0,
     WriteResult::Untouched, kOld},
    // All the old bytes are back and the file has its old length: a failing
    // cut to that length changes nothing, so the file counts as put back.
    {"answer stopped at the old length, the cut back fails", kOld, kLong, kOld.size(), 0, 1,
     WriteResult::Untouched, kOld},
    {"longer, the sync fails", kOld, kLong, std::string::npos, 1, 0, WriteResult::Untouched, kOld},
    // Nothing can be put back: the caller must not leave this to the host.
    {"longer, the sync fails, then the cut back fails", kOld, kLong, std::string::npos, 1, 1,
     WriteResult::Cut, kLong},
};

TEST(OverwriteInPlace, LeavesTheOldBytesOrAllTheNewOnes) {
  for (const InPlaceCase& c : kInPlaceCases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.old;
    MemoryFile file{bytes, c.maxSize, c.failFlush, c.failSetSize};
    EXPECT_EQ(platform::OverwriteInPlace(file, c.bytes), c.result);
    EXPECT_EQ(bytes, c.after);
  }
}

// A folder in memory: the file (nullopt: none), and how each step that
// makes or moves the new file answers.
struct MemoryFolder {
  using Name = std::string;
  Target target = Target::File;
  std::optional<std::string> file = kOld;
  std::vector<Step> creates;     // the answers of Create in turn, then Done
  std::vector<Step> intoPlace;   // the answers of the moves into place in turn, then Done
  Step overHeld = Step::Failed;  // the move over a file that others hold open
  int failFlush = 0;             // of the file written in place
  int failSetSize = 0;
  std::vector<Name> made;
  std::size_t movesIntoPlace = 0;
  std::chrono::milliseconds paused{0};
  bool discarded = false;
  std::string written;

  Target TargetState() const { return target; }
  const Name& TargetName() const {
    static const Name name = "JWC_TEMP.TXT";
    return name;
  }
  template <class Visit>
  void ForEachName(Visit&&) const {}
  bool RemoveIfLeft(const Name&) { return false; }
  Step Create(const Name& name) {
    made.push_back(name);
    return made.size() <= creates.size() ? creates[made.size() - 1] : Step::Done;
  }
  int failWrite = 0;  // the write of the new file that fails, from 1
  int writes = 0;
  bool Write(std::string_view b) {
    written += b;
    return ++writes != failWrite;
  }
  bool Flush() const { return true; }
  bool TakeOver() const { return true; }
  Step Move(const Name& to, bool replacing) {
    if (!replacing) return Step::Done;
    EXPECT_EQ(to, TargetName());
    const std::size_t k = movesIntoPlace++;
    return Placed(k < intoPlace.size() ? intoPlace[k] : Step::Done);
  }
  Step MoveOverHeld() { return Placed(overHeld); }
  Step Placed(Step step) {
    if (step == Step::Done) file = written;
    return step;
  }
  void Pause(std::chrono::milliseconds time) { paused += time; }
  void Settle() {}
  void Discard() {
    discarded = true;
    written.clear();
  }
  std::optional<MemoryFile> OpenTarget() {
    if (!file) return std::nullopt;
    return MemoryFile{*file, std::string::npos, failFlush, failSetSize};
  }
  void RemoveTarget() { file.reset(); }
};

struct DecisionCase {
  const char* name;
  MemoryFolder folder;
  WriteResult result;
  std::optional<std::string> after;
  bool discarded = false;  // a new file was made and then removed
};

std::vector<DecisionCase> DecisionCases() {
  const auto folder = [](auto change) {
    MemoryFolder f;
    change(f);
    return f;
  };
  return {
      {"replaced", MemoryFolder{}, WriteResult::Written, kLong},
      {"created", folder([](auto& f) {
         f.target = Target::Missing;
         f.file.reset();
       }),
       WriteResult::Written, kLong},
      {"a read-only file, or no regular file",
       folder([](auto& f) { f.target = Target::Untouchable; }), WriteResult::Untouched, kOld},
      {"names taken, others tried", folder([](auto& f) {
         f.creates = {Step::Taken, Step::Taken};
       }),
       WriteResult::Written, kLong},
      // No room, no inode, an error: in place would not be safe.
      {"the new file fails", folder([](auto& f) { f.creates = {Step::Failed}; }),
       WriteResult::Untouched, kOld},
      {"the folder refuses the new file: in place",
       folder([](auto& f) { f.creates = {Step::Refused}; }), WriteResult::Written, kLong},
      {"the folder refuses the new file, and there is none to write", folder([](auto& f) {
         f.target = Target::Missing;
         f.file.reset();
         f.creates = {Step::Refused};
       }),
       WriteResult::Untouched, std::nullopt},
      // Never in place once the new file exists: the old bytes stay.
      {"the folder refuses the move: given up",
       folder([](auto& f) { f.intoPlace = {Step::Refused}; }), WriteResult::Untouched, kOld, true},
      {"the move fails", folder([](auto& f) { f.intoPlace = {Step::Failed}; }),
       WriteResult::Untouched, kOld, true},
      // Another program holds the file open: tried again for a while.
      {"held for a moment", folder([](auto& f) {
         f.intoPlace = {Step::Held, Step::Held};
       }),
       WriteResult::Written, kLong},
      {"held throughout, moved over the open file", folder([](auto& f) {
         f.intoPlace.assign(100, Step::Held);
         f.overHeld = Step::Done;
       }),
       WriteResult::Written, kLong},
      {"held throughout: given up", folder([](auto& f) { f.intoPlace.assign(100, Step::Held); }),
       WriteResult::Untouched, kOld, true},
      {"held, then refused: given up at once", folder([](auto& f) {
         f.intoPlace = {Step::Held, Step::Refused};
         f.overHeld = Step::Done;
       }),
       WriteResult::Untouched, kOld, true},
      {"in place, put back", folder([](auto& f) {
         f.creates = {Step::Refused};
         f.failFlush = 1;
       }),
       WriteResult::Untouched, kOld},
      // Only a file that could not be put back is deleted.
      {"in place, not put back: deleted", folder([](auto& f) {
         f.creates = {Step::Refused};
         f.failFlush = 1;
         f.failSetSize = 1;
       }),
       WriteResult::Cut, std::nullopt},
  };
}

// A move held by another program waits about a second at most, whatever
// the folder answers.
TEST(ReplaceFile, InPlaceOnlyWhereTheFolderRefusesTheNewFile) {
  for (DecisionCase& c : DecisionCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::ReplaceFile(c.folder, kLong), c.result);
    EXPECT_EQ(c.folder.file, c.after);
    EXPECT_EQ(c.folder.discarded, c.discarded);
    EXPECT_LE(c.folder.paused, std::chrono::seconds(1));
  }
}

// A name is taken by another run or by a file put there; every try has a
// name of its own, made of the file's name, a random number and ".part".
TEST(ReplaceFile, EachTryHasANameOfItsOwn) {
  MemoryFolder f;
  f.creates = {Step::Taken, Step::Taken, Step::Taken};
  ASSERT_EQ(platform::ReplaceFile(f, kShort), WriteResult::Written);
  ASSERT_EQ(f.made.size(), 4u);
  for (const std::string& name : f.made) {
    using platform::replace::Kind;
    EXPECT_EQ(platform::replace::KindOf(f.TargetName(), name), Kind::Part) << name;
    EXPECT_EQ(std::count(f.made.begin(), f.made.end(), name), 1) << name;
  }
}

// The bytes of kLong in three pieces.
std::vector<std::string_view> Pieces() {
  const std::string_view all = kLong;
  return {all.substr(0, 7), all.substr(7, 30), all.substr(37)};
}

// The replace in pieces decides as the whole one: where it begins nothing,
// the whole bytes go to ReplaceFile, as the program's answer does.
TEST(ReplaceInPieces, DecidesAsTheWholeReplace) {
  for (DecisionCase& c : DecisionCases()) {
    SCOPED_TRACE(c.name);
    MemoryFolder whole = c.folder;
    WriteResult result = WriteResult::Untouched;
    {
      platform::TReplaceInPieces<MemoryFolder> replace(c.folder);
      if (!replace.Begun()) {
        result = platform::ReplaceFile(whole, kLong);
        c.folder = whole;
      } else {
        for (const std::string_view piece : Pieces()) ASSERT_TRUE(replace.Write(piece));
        result = replace.Commit();
      }
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(c.folder.file, c.after);
    EXPECT_EQ(c.folder.discarded, c.discarded);
  }
}

// A piece that fails, or an end before the commit (Escape, an exception),
// leaves the file as it was and removes the new file.
TEST(ReplaceInPieces, EndedOrFailedLeavesTheFile) {
  for (int failing = 0; failing <= 3; ++failing) {
    SCOPED_TRACE(failing);
    MemoryFolder f;
    f.failWrite = failing;
    {
      platform::TReplaceInPieces<MemoryFolder> replace(f);
      ASSERT_TRUE(replace.Begun());
      bool all = true;
      for (const std::string_view piece : Pieces()) all = replace.Write(piece) && all;
      EXPECT_EQ(all, failing == 0);
      if (failing != 0) {
        EXPECT_EQ(replace.Commit(), WriteResult::Untouched);
      }
    }
    EXPECT_EQ(f.file, kOld);
    EXPECT_TRUE(f.discarded);
  }
}

}  // namespace
