// Replacing a file with new bytes, whole or not at all: the calls, one
// implementation per platform (platform/<os>/Replace.cpp) over the steps
// they share (platform/ReplaceSteps.h). No exception leaves them but
// std::bad_alloc.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// How a write ended, so that the caller knows what the file holds now.
enum class WriteResult {
  Written,    // the file holds exactly the bytes
  Untouched,  // failed, and the file is as it was (or still absent)
  Cut,        // failed in place, and the old bytes could not be put back:
              // the file is deleted where its folder allows it
};
// Replaces the file with bytes so that at every instant it holds either
// its old bytes or all the new ones: they go into a new file beside it,
// under a name no other run uses, which then takes its place in one step
// with the old file's permissions and attributes (on POSIX its extended
// attributes and ACLs, and its owner when run as root). A link is followed,
// and the file it leads to is replaced in its own folder. New files that
// ended runs left beside it are removed, never put in place. A move into
// place that another program's open handle refuses (Windows) is tried again
// for about a second, then over the open handle where Windows 10 allows it,
// then given up with the file as it was; so is a move the folder refuses (a
// sticky folder and another user's file). Only where the folder refuses the
// new file itself (no right to write it, read-only) do the bytes go over the
// old ones in place, and on a failure the old bytes are put back; a kill
// during that write can leave a file that is part new, part old. A
// read-only file, and anything that is no regular file, is not written. On
// POSIX a file size limit (ulimit -f, a full quota) makes the write fail
// instead of ending the process.
WriteResult WriteFileBytes(const std::u16string& path, std::string_view bytes);
// The same replace with the new bytes given in pieces as they are made, so
// that they are never held whole. Ended before Commit, or after a failed
// Write, it leaves the file as it was.
class TFileReplace {
 public:
  virtual ~TFileReplace() = default;
  // Adds a piece; false when it failed, and then nothing more is written.
  virtual bool Write(std::string_view piece) = 0;
  virtual WriteResult Commit() = 0;
};
// Null where no new file could be made beside the file (the folder refuses
// one, or the file is not to be written): WriteFileBytes, given the whole
// bytes, then decides.
std::unique_ptr<TFileReplace> BeginFileReplace(const std::u16string& path);

}  // namespace platform
