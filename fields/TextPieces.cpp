#include "fields/TextPieces.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

}  // namespace

TTextPieces::TTextPieces(TRead read) : read_(std::move(read)) {}

bool TTextPieces::Utf16() const {
  return encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE;
}

bool TTextPieces::Fill() {
  if (from_ > 0) {
    std::memmove(bytes_.data(), bytes_.data() + from_, to_ - from_);
    to_ -= from_;
    from_ = 0;
  }
  // A line longer than the room held: twice the room.
  if (bytes_.size() - to_ < kTextPieceBytes / 2)
    bytes_.resize(std::max(kTextPieceBytes, 2 * bytes_.size()));
  const std::size_t want = bytes_.size() - to_;
  const std::ptrdiff_t got = read_(bytes_.data() + to_, want);
  if (got < 0) return false;
  const std::size_t before = to_;
  to_ += static_cast<std::size_t>(got);
  if (static_cast<std::size_t>(got) < want) ended_ = true;
  if (!started_) {
    // The mark is looked for in the first bytes, as in the whole file.
    if (!ended_ && to_ < 3) return true;
    std::size_t mark = 0;
    encoding_ = DetectEncoding(std::string_view(bytes_.data(), to_), mark);
    from_ = mark;
    started_ = true;
  }
  // The text ends at its first NUL: in ANSI and UTF-8 only the byte 0
  // decodes to one, and in UTF-16 the unit 0.
  if (Utf16()) {
    const std::size_t unit = from_ + (std::max(before, from_) - from_) / 2 * 2;
    for (std::size_t k = unit; k + 1 < to_; k += 2) {
      if (bytes_[k] == '\0' && bytes_[k + 1] == '\0') {
        to_ = k;
        ended_ = true;
        break;
      }
    }
  } else if (const void* nul = std::memchr(bytes_.data() + std::max(before, from_), '\0',
                                           to_ - std::max(before, from_))) {
    to_ = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes_.data());
    ended_ = true;
  }
  return true;
}

std::size_t TTextPieces::CutEnd() const {
  if (ended_) return to_;
  const std::size_t unit = Utf16() ? 2 : 1;
  const auto at = [&](std::size_t k) -> char16_t {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes_[i]); };
    if (!Utf16()) return b(k);
    return encoding_ == TextEncoding::Utf16LE ? static_cast<char16_t>(b(k) | (b(k + 1) << 8))
                                              : static_cast<char16_t>((b(k) << 8) | b(k + 1));
  };
  // Whole units only; a CR at the end may still pair with an LF unread.
  std::size_t k = from_ + (to_ - from_) / unit * unit;
  if (k > from_ && at(k - unit) == u'\r') k -= unit;
  while (k > from_ && !IsBreak(at(k - unit))) k -= unit;
  return k > from_ ? k : 0;
}

bool TTextPieces::Next(std::u16string_view& piece) {
  std::size_t cut = 0;
  while (!failed_ && (cut = started_ ? CutEnd() : 0) == 0 && !ended_) failed_ = !Fill();
  if (failed_ || !started_ || from_ == to_) return false;
  const std::string_view body(bytes_.data() + from_, cut - from_);
  const std::size_t room = DecodedRoom(encoding_, body);
  if (text_.size() < room) text_.resize(room);
  const char16_t* end = DecodeInto(encoding_, body, text_.data());
  from_ = cut;
  piece = std::u16string_view(text_.data(), static_cast<std::size_t>(end - text_.data()));
  return true;
}
