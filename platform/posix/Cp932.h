// CP932 (Windows Japanese) through lookup tables filled once from glibc
// iconv; it stands for the ANSI code page on POSIX.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Never fails: a lead byte without a valid trail byte, or a byte that starts
// nothing, gives one U+FFFD and decoding goes on at the next byte; a lead and
// trail pair that CP932 does not map gives one U+FFFD for the pair.
std::u16string Cp932Decode(std::string_view bytes);
// The same into out, with room for bytes.size() units; returns the end.
char16_t* Cp932DecodeInto(std::string_view bytes, char16_t* out);

// A character that does not come back unchanged through CP932 is written as
// one '?'; a surrogate pair counts as one character, a lone surrogate too.
std::string Cp932Encode(std::u16string_view text);
// The same into out (room for 2 * text.size()); nullptr at the first
// character that would be '?'.
char* Cp932EncodeExactInto(std::u16string_view text, char* out);

}  // namespace platform
