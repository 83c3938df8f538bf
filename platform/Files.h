// The file calls of the platform layer: what stands at a path, reading a
// file, replacing it, deleting it. One implementation per platform
// (platform/posix, platform/win32). No exception leaves them but
// std::bad_alloc from reading a file too large for memory.
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <string_view>

namespace platform {

// What stands at a path (links followed). Only "not found" is Missing: any
// other error (EIO, a share that drops for a moment, no right to look) is
// Unknown, so that a selection that is there is never taken for none.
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
// How a write ended, so that the caller knows what the file holds now.
enum class WriteResult {
  Written,    // the file holds exactly the bytes
  Untouched,  // failed, and the file is as it was (or still absent)
  Cut,        // failed, and the old bytes could not be put back
};
// Replaces the file with bytes so that at every instant it holds either
// its old bytes or all the new ones: they go into a new file beside it
// ("<name>.new", which replaces any stale one), which then takes its place
// in one step, with the old file's permissions. Where no file can be made
// beside it (a folder the process may not write), the bytes go over the old
// ones in place, and on a failure the old bytes are put back. A read-only
// file, and anything that is no regular file, is not written. On POSIX a
// file size limit (ulimit -f, a full quota) makes the write fail instead of
// ending the process.
WriteResult WriteFileBytes(const std::u16string& path, std::string_view bytes);
// Deletes a file (a link itself; never a directory, nor a link to one, nor
// a read-only file, which Windows refuses to delete: on POSIX one this
// process may not write); true when it was deleted.
bool RemoveFile(const std::u16string& path);

}  // namespace platform
