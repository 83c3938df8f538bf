/*
 * Reads the leading lines of a text file and writes whole lists of lines, leaving encodings to the
 * codec. ReadTextLines decodes a growing prefix afresh each round until it holds enough breaks;
 * WriteTextLines puts a UTF-8 mark first, so a later read detects the encoding.
 */
#include <linecolor/fields/TextFile.h>

#include <string>
#include <string_view>

#include "fields/TextCodec.h"
#include "platform/Files.h"
#include "platform/Replace.h"
#include "platform/Utf.h"

namespace linecolor {

std::vector<std::u16string> ReadTextLines(const std::u16string& fn, std::size_t count) {
  for (std::size_t limit = 4096;; limit *= 2) {
    std::string bytes;
    if (fn.empty() || !platform::ReadFileBytes(fn, bytes, limit)) return {};
    std::size_t mark = 0;
    const TextEncoding encoding = DetectEncoding(bytes, mark);
    std::u16string text;
    DecodeBody(encoding, std::string_view(bytes).substr(mark), text);
    // Lines are whole once count breaks are read, or the file is.
    std::size_t end = 0, breaks = 0;
    while (breaks < count && (end = text.find_first_of(u"\r\n", end)) != std::u16string::npos) {
      ++breaks;
      end += text.compare(end, 2, u"\r\n") == 0 ? 2 : 1;
    }
    // Fewer bytes than the limit means the file has ended; otherwise the last line may be cut off,
    // and the limit doubles.
    if (breaks == count || bytes.size() < limit) {
      // With too few breaks, end is npos and substr keeps the whole text, including an
      // unterminated last line.
      std::vector<std::u16string> lines = SplitLines(std::u16string_view(text).substr(0, end));
      if (lines.size() > count) lines.resize(count);
      return lines;
    }
  }
}

bool WriteTextLines(const std::u16string& fn, std::span<const std::u16string> lines) {
  return !fn.empty() &&
         platform::WriteFileBytes(fn, EncodeLines(lines, true)) == platform::WriteResult::Written;
}

std::string ToUtf8(std::u16string_view text) { return Utf16ToUtf8(text); }

std::u16string FromUtf8(std::string_view bytes) { return Utf8ToUtf16(bytes); }

}  // namespace linecolor
