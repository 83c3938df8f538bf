// What the logic needs from the operating system, and nothing more. One
// implementation per platform (platform/posix, platform/win32), chosen by the
// build. No exception leaves these functions but std::bad_alloc from the code
// page conversions: a failure is reported as one, never as an empty text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Full path of the running executable; nullopt when the system cannot tell
// (on Linux, no /proc).
std::optional<std::u16string> ExecutablePath();
// The characters that end a directory part of a path.
std::u16string_view PathDelimiters();

// The entry hands the raw command line over once (POSIX: argv as UTF-8;
// Windows reads its own command line and ignores these).
void SetCommandLine(int argc, char** argv);
// Parameter n (1-based) as text; empty when there are fewer than n.
std::u16string ParamStr(int n);

// A regular file (links followed) exists at path.
bool FileExists(const std::u16string& path);
// Reads the whole file; others may read but not write it meanwhile (POSIX
// has no such lock: there the file is only read). On failure out is empty.
bool ReadFileBytes(const std::u16string& path, std::string& out);
// How a write ended, so that the caller knows what the file holds now.
enum class WriteResult {
  Written,    // the file holds exactly the bytes
  Untouched,  // failed before the file was cut or created: it is as it was
  Cut,        // failed after: the file holds at most part of the bytes
};
// Creates or replaces the file and writes all bytes. On POSIX a file size
// limit (ulimit -f, a full quota) makes the write fail instead of ending the
// process.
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
