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
// answer left there from one that answers an older selection. Only where
// the folder refuses the new file, or refuses the move (a sticky folder and
// another user's file), do the bytes go over the old ones in place.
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
//   ReadBack(out)             what the new file holds (false on an error)
//   TakeOver()                gives the new file the old one's owner,
//                             permissions and attributes, as far as it may
//   Move(name, replacing)     renames the new file
//   Settle()                  after the move into place: made durable, let go
//   Discard()                 removes the new file, under its name of the moment
//   OpenTarget()              the old file for OverwriteInPlace (optional)
//   RemoveTarget()            deletes the old file
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileCalls.h"
#include "platform/Files.h"

namespace platform {

// What a step that makes or moves a file met.
enum class Step {
  Done,
  Taken,    // the name is in use
  Refused,  // the folder allows no new entry there: no right to write it,
            // read-only or immutable, or a sticky folder and another user's file
  Failed,   // anything else: no room, no inode, an error of the device
};

// What stands at the file's name before the write.
enum class Target {
  Missing,      // nothing: the write creates the file
  File,         // a regular file this process may write
  Untouchable,  // anything else, or a file that is read-only: left alone
};

// What the Folder of each platform holds alike: the file's name in the
// folder and what stands at it, found when the folder is examined.
template <class NameT>
class TFolderTarget {
 public:
  using Name = NameT;

  TFolderTarget(const TFolderTarget&) = delete;
  TFolderTarget& operator=(const TFolderTarget&) = delete;

  Target TargetState() const { return target_; }
  const Name& TargetName() const { return name_; }

 protected:
  TFolderTarget() = default;
  ~TFolderTarget() = default;

  Name name_;
  Target target_ = Target::Untouchable;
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

}  // namespace replace

namespace replace {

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

// Puts the new file, all written, in the file's place: synced, with the old
// file's permissions, renamed whole and then into place. Done; Refused
// where the folder refuses the move, the new file still there; else
// Failed, the new file discarded.
template <class Folder>
Step Finish(Folder& folder, uint64_t id) {
  if (!folder.Flush() || (folder.TargetState() == Target::File && !folder.TakeOver()) ||
      folder.Move(NewFileName(folder.TargetName(), id, kWhole), false) != Step::Done) {
    folder.Discard();
    return Step::Failed;
  }
  const Step moved = folder.Move(folder.TargetName(), true);
  if (moved == Step::Done) {
    folder.Settle();
  } else if (moved != Step::Refused) {
    folder.Discard();
    return Step::Failed;
  }
  return moved;
}

// Where the folder refuses new files or moves, the bytes go over the old
// file in place; where there is no file, nothing is written.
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
  switch (Finish(folder, id)) {
    case Step::Done:
      return WriteResult::Written;
    case Step::Refused:
      folder.Discard();
      return InPlaceIfFile(folder, bytes);
    case Step::Taken:
    case Step::Failed:
      break;
  }
  return WriteResult::Untouched;
}

// The same replace with the new bytes given in pieces as they are made, so
// that they are never held whole: Begin makes the new file, Write adds a
// piece, Commit puts it in place. Where the folder refuses a new file
// nothing is begun, and the caller gives the whole bytes to ReplaceFile.
// Ended before Commit, or after a failure, it leaves the file as it was.
// Folder also gives ReadBack(out): what the new file holds.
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
    Abandon();
    return false;
  }

  // Where the folder refuses the move into place, the bytes are read back
  // to go over the old file in place, as ReplaceFile does.
  WriteResult Commit() {
    if (!begun_) return WriteResult::Untouched;
    begun_ = false;
    switch (replace::Finish(folder_, id_)) {
      case Step::Done:
        return WriteResult::Written;
      case Step::Refused:
        return InPlaceFromNewFile();
      case Step::Taken:
      case Step::Failed:
        break;
    }
    return WriteResult::Untouched;
  }

 private:
  void Abandon() {
    if (begun_) folder_.Discard();
    begun_ = false;
  }

  WriteResult InPlaceFromNewFile() {
    std::string bytes;
    bool read = false;
    try {
      read = folder_.ReadBack(bytes);
    } catch (const std::exception&) {  // no memory for the whole answer
    }
    folder_.Discard();
    return read ? replace::InPlaceIfFile(folder_, bytes) : WriteResult::Untouched;
  }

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
