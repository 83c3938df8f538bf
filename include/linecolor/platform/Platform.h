// What the logic needs from the operating system, and nothing more. One
// implementation per platform (platform/posix, platform/win32), chosen by the
// build. No exception leaves these functions but std::bad_alloc from the code
// page conversions and from reading a file too large for memory: a failure
// is reported as one, never as an empty text.
#pragma once

#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Full path of the running executable; nullopt when the system cannot tell
// (on Linux, no /proc). On POSIX any bytes of the name survive the way to
// text and back (utf::NameToText).
std::optional<std::u16string> ExecutablePath();
// The characters that end a directory part of a path.
std::u16string_view PathDelimiters();

// The directory of the running program (or of the program file at the path
// given), its separator included: where the host puts JWC_TEMP.TXT,
// whatever the working directory. nullopt when the system cannot tell where
// the program is (on Linux, no /proc): then no file may be touched.
inline std::optional<std::u16string> ProgramDirectory(
    const std::optional<std::u16string>& program = ExecutablePath()) {
  if (!program) return std::nullopt;
  const std::size_t cut = program->find_last_of(PathDelimiters());
  if (cut == std::u16string::npos) return std::nullopt;
  return program->substr(0, cut + 1);
}

// The entry hands the raw command line over once (POSIX: argv as UTF-8;
// Windows reads its own command line and ignores these).
void SetCommandLine(int argc, char** argv);
// Parameter n (1-based) as text; empty when there are fewer than n.
std::u16string ParamStr(int n);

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

// The system's ANSI code page (POSIX: CP932). Invalid bytes become U+FFFD
// without swallowing a valid neighbour; a character the code page cannot
// hold both ways is written as one '?'. Throw std::bad_alloc when memory
// runs out.
std::u16string DecodeAnsi(std::string_view bytes);
// The same into out, which has room for bytes.size() units (at most one
// unit per byte); returns the end of what was written.
char16_t* DecodeAnsiInto(std::string_view bytes, char16_t* out);
std::string EncodeAnsi(std::u16string_view text);
// True when the ANSI code page itself is UTF-8.
bool AnsiIsUtf8();

// Advice that a large block about to be filled be backed by large pages:
// filling it then costs a page fault per 2 MB instead of per 4 KB (POSIX,
// where the system gives large pages on request). Only advice, nothing
// depends on it; small blocks and Windows, where large pages need a
// privilege users lack, are left as they are.
void AdviseLargePages(void* data, std::size_t size);

// Whether Escape is held down at this moment.
bool EscapeDown();

}  // namespace platform
