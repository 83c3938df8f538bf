// What the logic needs from the operating system, and nothing more. One
// implementation per platform (platform/posix, platform/win32), chosen by the
// build. No exception leaves these functions.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Full path of the running executable.
std::u16string ExecutablePath();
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
// Creates or replaces the file and writes all bytes; false on any failure.
bool WriteFileBytes(const std::u16string& path, std::string_view bytes);
// Deletes a file (a link itself; never a directory, nor a link to one); true
// when it was deleted.
bool RemoveFile(const std::u16string& path);

// The system's ANSI code page (POSIX: CP932). Invalid bytes become U+FFFD
// without swallowing a valid neighbour; a character the code page cannot
// hold both ways is written as one '?'.
std::u16string DecodeAnsi(std::string_view bytes);
std::string EncodeAnsi(std::u16string_view text);
// True when the ANSI code page itself is UTF-8.
bool AnsiIsUtf8();

// Whether Escape is held down at this moment.
bool EscapeDown();

}  // namespace platform
