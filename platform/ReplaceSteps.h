// How a file is replaced by new bytes, decided once for both platforms. Each
// platform gives a Folder: the folder of the file, reached through its own
// calls (platform/posix/Replace.cpp, platform/win32/Replace.cpp).
//
// The bytes go into a new file beside the old one, under a name no other
// write uses ("<name>.<16 hex digits>.part"), which the write holds while it
// lives. Once whole and synced, with the old file's permissions, the file is
// renamed "….new" and then put in the old one's place in one step. A new
// file of ours that no live write holds is a leftover, whole or cut, and the
// next write removes it; none is ever put in place, since nothing tells an
// answer left there from one that answers an older selection.
//
// Once the new file exists, the file is replaced whole or not at all. A move
// that another program's open handle refuses (Windows, whatever that handle
// shares) is tried again for about a second, then over the open file where
// the system allows that, then given up: the old bytes stay. Only where the
// folder refuses to make the new file at all do the bytes go over the old
// ones in place, where a kill during the write leaves a mixed file.
//
// A Folder gives:
//   Name                      a name in the folder (the platform's string)
//   TargetState()             what stands at the file's name (a link is
//                             followed: its target's folder is the folder)
//   TargetName()              the file's name in the folder
//   ForEachName(visit)        calls visit(name) for every name in the folder
//   RemoveIfLeft(name)        removes a new file that no live write holds
//   Create(name)              makes the new file, exclusively, and holds it
//   Write(bytes), Flush()     into the new file, after what was written
//   TakeOver()                gives the new file the old one's owner,
//                             permissions and attributes, as far as it may
//   Move(name, replacing)     renames the new file
//   Pause(time)               waits before a move is tried again
//   MoveOverHeld()            (optional) moves the new file into place over
//                             a file that others hold open
//   Settle()                  after the move into place: made durable, let go
//   Discard()                 removes the new file, under its name of the moment
//   OpenTarget()              the old file for OverwriteInPlace
//   RemoveTarget()            deletes the old file
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/FileCalls.h"
#include "platform/Files.h"
#include "platform/Replace.h"

namespace platform {

// What a step that makes or moves a file met.
enum class Step {
  Done,
  Taken,    // the name is in use
  Refused,  // the folder allows no new entry there: no right to write it,
            // read-only or immutable, or a sticky folder and another user's file
  Held,     // another program holds the file open, which may end in a moment
  Failed,   // anything else: no room, no inode, an error of the device
};

// What stands at the file's name before the write.
enum class Target {
  Missing,      // nothing: the write creates the file
  File,         // a regular file this process may write
  Untouchable,  // anything else, or a file that is read-only: left alone
};

// What the Folder of each platform holds alike: the file's name in the
// folder and what stands at it, found when the folder is examined; and the
// new file of the write, its handle (File), its name of the moment and the
// bytes given to it.
template <class NameT, class File>
class TFolderTarget {
 public:
  using Name = NameT;

  TFolderTarget(const TFolderTarget&) = delete;
  TFolderTarget& operator=(const TFolderTarget&) = delete;

  Target TargetState() const { return target_; }
  const Name& TargetName() const { return name_; }
  static void Pause(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

 protected:
  TFolderTarget() = default;
  ~TFolderTarget() = default;

  // file, just made under name, is the new file from now on.
  Step Took(File file, const Name& name) {
    file_ = std::move(file);
    fileName_ = name;
    written_ = 0;
    return Step::Done;
  }
  // The bytes after those written, by the system's writeAt(handle, offset,
  // bytes), which answers how many it wrote.
  template <class WriteAt>
  bool WriteNext(std::string_view bytes, WriteAt&& writeAt) {
    const bool whole = writeAt(file_.get(), written_, bytes) == bytes.size();
    written_ += bytes.size();
    return whole;
  }
  // The new file is no longer this write's.
  void Forget() {
    fileName_.clear();
    file_.close();
  }

  Name name_;
  Target target_ = Target::Untouchable;
  File file_;             // the new file of this write
  Name fileName_;         // its name of the moment; empty once in place
  uint64_t written_ = 0;  // bytes given to it
};

namespace replace {

inline constexpr std::string_view kPart = ".part";  // being written
inline constexpr std::string_view kWhole = ".new";  // whole, about to take the name
inline constexpr int kHexDigits = 16;
// A name is taken only by a clash of random numbers or by a file put there
// on purpose; this many in a row means something else is wrong.
inline constexpr int kAttempts = 8;

enum class Kind { NotOurs, Part, Whole };

// The random part of a new file's name.
inline uint64_t RandomId() {
  try {
    std::random_device random;
    return (uint64_t{random()} << 32) ^ random();
  } catch (const std::exception&) {  // no source of randomness: the clock
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
}

// ASCII text as a name of the platform's kind.
template <class Name>
Name Ascii(std::string_view text) {
  return Name(text.begin(), text.end());
}

template <class Name>
Name NewFileName(const Name& target, uint64_t id, std::string_view suffix) {
  std::string hex(kHexDigits, '0');
  for (int k = kHexDigits - 1; k >= 0; --k, id >>= 4) hex[k] = "0123456789abcdef"[id & 0xF];
  return target + Ascii<Name>("." + hex) + Ascii<Name>(suffix);
}

// Whether name is a new file of ours beside target, and which kind.
template <class Name>
Kind KindOf(const Name& target, const Name& name) {
  using Char = typename Name::value_type;
  const std::size_t idEnd = target.size() + 1 + kHexDigits;
  if (name.size() <= idEnd || name.compare(0, target.size(), target) != 0 ||
      name[target.size()] != Char('.')) {
    return Kind::NotOurs;
  }
  for (std::size_t k = target.size() + 1; k < idEnd; ++k) {
    const Char c = name[k];
    if (!((c >= Char('0') && c <= Char('9')) || (c >= Char('a') && c <= Char('f')))) {
      return Kind::NotOurs;
    }
  }
  const Name suffix = name.substr(idEnd);
  if (suffix == Ascii<Name>(kPart)) return Kind::Part;
  if (suffix == Ascii<Name>(kWhole)) return Kind::Whole;
  return Kind::NotOurs;
}

// The new files of ours in the folder.
template <class Folder>
std::vector<typename Folder::Name> NewFiles(Folder& folder) {
  std::vector<typename Folder::Name> found;
  folder.ForEachName([&](const typename Folder::Name& name) {
    if (KindOf(folder.TargetName(), name) != Kind::NotOurs) found.push_back(name);
  });
  return found;
}

// The old file written over in place. Where even its old bytes cannot be
// put back, it is deleted: no file is better than half of one.
template <class Folder>
WriteResult InPlace(Folder& folder, std::string_view bytes) {
  WriteResult result = WriteResult::Untouched;
  {
    auto file = folder.OpenTarget();
    if (!file) return WriteResult::Untouched;
    result = OverwriteInPlace(*file, bytes);
  }
  if (result == WriteResult::Cut) folder.RemoveTarget();
  return result;
}

// Makes the new file, after removing what writes that no longer run left,
// cut or whole. Done, or what stood in the way (Refused where the folder
// refuses the new file, Failed also for a file left alone); id is the new
// file's.
template <class Folder>
Step Begin(Folder& folder, uint64_t& id) {
  if (folder.TargetState() == Target::Untouchable) return Step::Failed;
  for (const auto& left : NewFiles(folder)) folder.RemoveIfLeft(left);
  Step made = Step::Taken;
  for (int attempt = 0; attempt < kAttempts && made == Step::Taken; ++attempt) {
    id = RandomId();
    made = folder.Create(NewFileName(folder.TargetName(), id, kPart));
  }
  return made == Step::Taken ? Step::Failed : made;
}

// The pauses between the tries of a move that another program's open handle
// refuses, in milliseconds: about a second in all, for a virus scanner, an
// indexer or a backup tool that looks at the file for a moment.
inline constexpr std::array<int, 7> kHeldPausesMs = {10, 20, 40, 80, 160, 320, 370};

// Moves the new file into the file's place, trying again while another
// program holds the file, and then over its open handle where the folder
// can do that. What the last try met.
template <class Folder>
Step MoveIntoPlace(Folder& folder) {
  Step moved = folder.Move(folder.TargetName(), true);
  for (const int pause : kHeldPausesMs) {
    if (moved != Step::Held) return moved;
    folder.Pause(std::chrono::milliseconds(pause));
    moved = folder.Move(folder.TargetName(), true);
  }
  if constexpr (requires { folder.MoveOverHeld(); }) {
    if (moved == Step::Held) moved = folder.MoveOverHeld();
  }
  return moved;
}

// Puts the new file, all written, in the file's place: synced, with the old
// file's permissions, renamed whole and then into place. False when it was
// not put there, whatever stood in the way: the new file is then discarded
// and the file keeps its old bytes. Never in place: a refused move is no
// sign that the folder refuses new files, and the held file may be read
// while it is written.
template <class Folder>
bool Finish(Folder& folder, uint64_t id) {
  if (folder.Flush() && (folder.TargetState() != Target::File || folder.TakeOver()) &&
      folder.Move(NewFileName(folder.TargetName(), id, kWhole), false) == Step::Done &&
      MoveIntoPlace(folder) == Step::Done) {
    folder.Settle();
    return true;
  }
  folder.Discard();
  return false;
}

// Where the folder refuses new files, the bytes go over the old file in
// place; where there is no file, nothing is written.
template <class Folder>
WriteResult InPlaceIfFile(Folder& folder, std::string_view bytes) {
  return folder.TargetState() == Target::File ? InPlace(folder, bytes) : WriteResult::Untouched;
}

}  // namespace replace

// Replaces the file with bytes so that at every instant it holds either its
// old bytes or all the new ones, but where the folder refuses a new file.
template <class Folder>
WriteResult ReplaceFile(Folder& folder, std::string_view bytes) {
  using namespace replace;
  uint64_t id = 0;
  const Step begun = Begin(folder, id);
  if (begun == Step::Refused) return InPlaceIfFile(folder, bytes);
  if (begun != Step::Done) return WriteResult::Untouched;
  if (!folder.Write(bytes)) {
    folder.Discard();
    return WriteResult::Untouched;
  }
  return Finish(folder, id) ? WriteResult::Written : WriteResult::Untouched;
}

// The same replace with the new bytes given in pieces as they are made, so
// that they are never held whole: Begin makes the new file, Write adds a
// piece, Commit puts it in place. Where the folder refuses a new file
// nothing is begun, and the caller gives the whole bytes to ReplaceFile.
// Ended before Commit, or after a failure, it leaves the file as it was.
template <class Folder>
class TReplaceInPieces {
 public:
  explicit TReplaceInPieces(Folder& folder)
      : folder_(folder), begun_(replace::Begin(folder, id_) == Step::Done) {}
  ~TReplaceInPieces() {
    if (begun_) folder_.Discard();
  }
  TReplaceInPieces(const TReplaceInPieces&) = delete;
  TReplaceInPieces& operator=(const TReplaceInPieces&) = delete;

  bool Begun() const { return begun_; }

  bool Write(std::string_view piece) {
    if (begun_ && folder_.Write(piece)) return true;
    if (begun_) folder_.Discard();
    begun_ = false;
    return false;
  }

  WriteResult Commit() {
    if (!begun_) return WriteResult::Untouched;
    begun_ = false;
    return replace::Finish(folder_, id_) ? WriteResult::Written : WriteResult::Untouched;
  }

 private:
  Folder& folder_;
  uint64_t id_ = 0;
  bool begun_;
};

// TFileReplace for a platform's Folder, made from the file's path; Quiet is
// held meanwhile (what the platform needs around a write).
template <class Folder, class Quiet>
class TFolderReplace final : public TFileReplace {
 public:
  explicit TFolderReplace(const std::u16string& path) : folder_(path), pieces_(folder_) {}
  bool Begun() const { return pieces_.Begun(); }
  bool Write(std::string_view piece) override { return pieces_.Write(piece); }
  WriteResult Commit() override { return pieces_.Commit(); }

 private:
  Quiet quiet_;
  Folder folder_;
  TReplaceInPieces<Folder> pieces_;
};

// WriteFileBytes and BeginFileReplace of a platform, through its Folder.
// Memory that runs out on the way (a name, a list of the folder) is a
// failure like any other: the file keeps its old bytes.
template <class Folder, class Quiet>
WriteResult ReplaceFileAt(const std::u16string& path, std::string_view bytes) {
  return FailedAs(WriteResult::Untouched, [&] {
    [[maybe_unused]] const Quiet quiet;
    Folder folder(path);
    return ReplaceFile(folder, bytes);
  });
}

template <class Folder, class Quiet>
std::unique_ptr<TFileReplace> BeginReplaceAt(const std::u16string& path) {
  return FailedAs(std::unique_ptr<TFileReplace>(), [&]() -> std::unique_ptr<TFileReplace> {
    auto replace = std::make_unique<TFolderReplace<Folder, Quiet>>(path);
    if (!replace->Begun()) return nullptr;
    return replace;
  });
}

}  // namespace platform
