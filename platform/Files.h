// The file calls of the platform layer: what stands at a path, reading a
// file, deleting it (platform/<os>/Files.cpp, and platform/Files.cpp for
// what both share); replacing one is platform/Replace.h. No exception leaves
// them but std::bad_alloc from reading a file too large for memory, or from
// a path too long for it.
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
// Deletes a file (a link itself; never a directory, nor a link to one, nor
// a read-only file, which Windows refuses to delete: on POSIX one this
// process may not write); true when it was deleted.
bool RemoveFile(const std::u16string& path);

}  // namespace platform
