// The file calls of the platform layer: what stands at a path, reading a
// file, replacing it, deleting it. One implementation per platform: what
// stands, reading and deleting in platform/<os>/Files.cpp, replacing in
// platform/<os>/Replace.cpp beside the shared platform/Replace.h. No
// exception leaves them but std::bad_alloc from reading a file too large for
// memory, or from a path too long for it.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace platform {

// What stands at a path (links followed); it only looks, and changes
// nothing there nor beside it. Only "not found" is Missing: any other error
// (EIO, a share that drops for a moment, no right to look) is Unknown, so
// that a selection that is there is never taken for none.
enum class PathState {
  Missing,   // nothing of that name, or no such directory
  File,      // a regular file
  NotAFile,  // a directory, pipe or device
  Unknown,   // the system could not tell
};
PathState StatPath(const std::u16string& path);
// A regular file (links followed) exists at path; false when memory ran out.
inline bool FileExists(const std::u16string& path) {
  try {
    return StatPath(path) == PathState::File;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
// Reads the whole file, or its first limit bytes; others may read but not
// write it meanwhile (POSIX has no such lock: there the file is only read).
// On failure out is empty; std::bad_alloc when the file does not fit in
// memory.
bool ReadFileBytes(const std::u16string& path, std::string& out,
                   std::size_t limit = static_cast<std::size_t>(-1));
// A regular file read from its first byte a piece at a time and held open
// meanwhile: others may read it but not change it (POSIX has no such lock:
// there it is only read). Close it before the file is replaced.
class TFileReader {
 public:
  virtual ~TFileReader() = default;
  // Up to size bytes into to: how many, fewer than size only at the end of
  // the file; -1 on an error.
  virtual std::ptrdiff_t Read(char* to, std::size_t size) = 0;
  // The next Read starts again at the first byte; false on an error.
  virtual bool Rewind() = 0;
};
// Null when nothing readable stands at path, or it is no regular file.
std::unique_ptr<TFileReader> OpenFileReader(const std::u16string& path);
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
// Deletes a file (a link itself; never a directory, nor a link to one, nor
// a read-only file, which Windows refuses to delete: on POSIX one this
// process may not write); true when it was deleted.
bool RemoveFile(const std::u16string& path);

}  // namespace platform
