// A small text file of a tool's own, such as the position file the program
// keeps beside itself: read as lines, written whole in one step. And the
// UTF-8 form of a text, as a console of Linux takes a message.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace linecolor {

// The first count lines of the text file fn, read no further than they
// reach; fewer when the file has fewer, none when it cannot be read. A
// byte-order mark selects UTF-8 or UTF-16 (either order) and is skipped;
// without one the bytes are in the ANSI code page. CR LF, a lone CR and a
// lone LF end a line, and a final break starts no empty line; a NUL is a
// character like any other. Throws std::bad_alloc when memory runs out.
std::vector<std::u16string> ReadTextLines(const std::u16string& fn, std::size_t count);

// Creates or replaces fn with lines, UTF-8 with a mark, CR LF after each
// line, as the exchange file is replaced: at every moment fn holds its old
// bytes or all the new ones. False when it could not be written. Throws
// std::bad_alloc when memory runs out.
bool WriteTextLines(const std::u16string& fn, std::span<const std::u16string> lines);

// Texts as UTF-8 bytes and back; a lone surrogate, and bytes that are no
// UTF-8, become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

}  // namespace linecolor
