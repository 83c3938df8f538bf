// The system's ANSI code page (POSIX: CP932), through tables built once from
// the platform's converter. Invalid bytes become U+FFFD without swallowing a
// valid neighbour; a character the code page cannot hold both ways is
// written as one '?'. They throw std::bad_alloc when memory runs out, never
// answer an empty text for a failure. The calls are shared
// (platform/CodePage.cpp); each platform gives its tables and AnsiIsUtf8
// (platform/<os>/CodePage.cpp).
#pragma once

#include <string>
#include <string_view>

namespace platform {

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
