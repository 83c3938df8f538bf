// The system's ANSI code page (POSIX: CP932). Its tables are built once,
// both directions together, from the platform's converter (glibc iconv, or
// Windows' own), and only the tables convert: invalid bytes become U+FFFD
// without swallowing a valid neighbour; a character the code page cannot
// hold both ways is written as one '?'. Where the tables cannot be built
// (no converter, no memory), every call below throws rather than take a
// character of the code page for one it cannot hold: std::bad_alloc when
// memory runs out, std::runtime_error when there is no converter. The
// calls are shared (platform/CodePage.cpp); each platform gives its tables
// and AnsiIsUtf8 (platform/<os>/CodePage.cpp).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Builds both tables now, where they are not built yet; false when they
// cannot be (no converter), and then no text may be read or written in the
// code page; std::bad_alloc when memory runs out. Ask it before a file is
// read, while memory is still to be had.
bool AnsiReady();

std::u16string DecodeAnsi(std::string_view bytes);
// The same into out, which has room for bytes.size() units (at most one
// unit per byte); returns the end of what was written.
char16_t* DecodeAnsiInto(std::string_view bytes, char16_t* out);
std::string EncodeAnsi(std::u16string_view text);
// The bytes of text into out, which has room for 3 * text.size(); returns
// the end, or nullptr when a character does not come back unchanged (where
// EncodeAnsi writes a replacement), so that no text is decoded to check.
char* EncodeAnsiExactInto(std::u16string_view text, char* out);
// True when the ANSI code page itself is UTF-8.
bool AnsiIsUtf8();

}  // namespace platform
