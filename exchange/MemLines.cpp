#include <linecolor/exchange/MemLines.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "fields/TextCodec.h"
#include "fields/Utf.h"
#include "platform/CodePage.h"
#include "platform/LargePages.h"

namespace {

using utf::kMark;
constexpr std::string_view kBreak = "\r\n";
// Lines are re-encoded this many units at a time when the buffer cannot be
// written as it stands.
constexpr size_t kPieceUnits = 32 * 1024;

bool IsAscii(std::u16string_view s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; });
}
bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the ANSI code page writes and reads every ASCII character as its
// own byte, so that ASCII lines need no conversion. Asked once.
bool AnsiKeepsAscii() {
  static const bool keeps = [] {
    std::u16string text(128, u'\0');
    std::string bytes(128, '\0');
    for (size_t c = 0; c < 128; ++c) {
      text[c] = static_cast<char16_t>(c);
      bytes[c] = static_cast<char>(c);
    }
    return platform::EncodeAnsi(text) == bytes && platform::DecodeAnsi(bytes) == text;
  }();
  return keeps;
}

std::u16string Widen(std::string_view ascii) {
  std::u16string s(ascii.size(), u'\0');
  std::copy(ascii.begin(), ascii.end(), s.begin());
  return s;
}

// Appends the saved form of text (lines with their CR LF) to out.
void AppendEncoded(std::string& out, std::u16string_view text, bool utf8) {
  if (utf8) {
    out += Utf16ToUtf8(text);
    return;
  }
  out += platform::EncodeAnsi(text);
}

}  // namespace

// --- storage -------------------------------------------------------------------

TMemLines::Bytes::Bytes(const Bytes& other) {
  if (other.size_ == 0) return;
  Reserve(other.size_);
  std::memcpy(p_.get(), other.p_.get(), other.size_);
  size_ = other.size_;
}

TMemLines::Bytes& TMemLines::Bytes::operator=(const Bytes& other) {
  if (this != &other) Bytes(other).swap(*this);
  return *this;
}

void TMemLines::Bytes::Reserve(size_t n) {
  if (n <= cap_) return;
  void* grown = std::realloc(p_.get(), n);
  if (grown == nullptr) throw std::bad_alloc();
  static_cast<void>(p_.release());
  p_.reset(static_cast<char*>(grown));
  cap_ = n;
  platform::AdviseLargePages(p_.get() + size_, cap_ - size_);
}

char* TMemLines::Bytes::Extend(size_t n) {
  if (n > cap_ - size_) Reserve(std::max({size_ + n, cap_ * 2, size_t{4096}}));
  char* at = p_.get() + size_;
  size_ += n;
  return at;
}

size_t TMemLines::StartOf(size_t i) const {
  return i == 0 ? kMark.size() : static_cast<size_t>(ends_[i - 1]);
}

std::string_view TMemLines::LineBytes(size_t i) const {
  const size_t start = StartOf(i);
  const size_t end = static_cast<size_t>(ends_[i]) - kBreak.size();
  return {pool_.data() + start, end - start};
}

void TMemLines::PutRaw(std::string_view bytes) {
  if (bytes.empty()) return;
  std::memcpy(pool_.Extend(bytes.size()), bytes.data(), bytes.size());
}

void TMemLines::EndLine() {
  PutRaw(kBreak);
  if (pool_.size() > std::numeric_limits<End>::max()) throw std::length_error("answer beyond 4 GB");
  ends_.push_back(static_cast<End>(pool_.size()));
}

void TMemLines::AppendWtf8(std::u16string_view s) {
  char* o = pool_.Extend(s.size() * 3);  // at most 3 bytes per unit
  const char* end = utf::EncodeUtf8<utf::Lone::Keep>(o, s, &lone_);
  pool_.Truncate(static_cast<size_t>(end - pool_.data()));
}

void TMemLines::Append(std::u16string_view s) {
  if (coding_ == Coding::Ansi) {
    if (IsAscii(s) && AnsiKeepsAscii()) {
      char* o = pool_.Extend(s.size());
      for (const char16_t c : s) *o++ = static_cast<char>(c);
    } else {
      const std::string encoded = platform::EncodeAnsi(s);
      // Only what the code page gives back unchanged is kept in it.
      if (platform::DecodeAnsi(encoded) == s) {
        PutRaw(encoded);
      } else {
        ToUtf8();
        AppendWtf8(s);
      }
    }
  } else {
    AppendWtf8(s);
  }
  EndLine();
}

void TMemLines::AppendAscii(std::string_view s) {
  if (coding_ == Coding::Ansi && !AnsiKeepsAscii()) {
    Append(Widen(s));
    return;
  }
  PutRaw(s);
  EndLine();
}

// Re-stores every line in UTF-8: the first line the code page cannot keep.
void TMemLines::ToUtf8() {
  if (coding_ == Coding::Utf8) return;
  Bytes old;
  std::swap(old, pool_);
  std::vector<End> oldEnds;
  oldEnds.swap(ends_);
  ends_.reserve(oldEnds.size());
  coding_ = Coding::Utf8;
  PutRaw(std::string_view(old.data(), kMark.size()));
  size_t start = kMark.size();
  for (const End e : oldEnds) {
    const std::string_view line(old.data() + start, static_cast<size_t>(e) - kBreak.size() - start);
    AppendWtf8(IsAscii(line) && AnsiKeepsAscii() ? Widen(line) : platform::DecodeAnsi(line));
    EndLine();
    start = static_cast<size_t>(e);
  }
}

bool TMemLines::Prepare(size_t i, std::u16string_view s, bool utf8) {
  if (i >= length_) length_ = i + 1;
  if (Stored() == 0) {
    coding_ = utf8 ? Coding::Utf8 : Coding::Ansi;
    lone_ = false;
    pool_.Truncate(0);
    PutRaw(kMark);
  }
  if (i < Stored()) {
    // Rewriting an earlier entry: only when t_MemN was lowered by hand.
    std::vector<std::u16string> tail;
    for (size_t k = i + 1; k < Stored(); ++k) tail.push_back((*this)[k]);
    pool_.Truncate(StartOf(i));
    ends_.resize(i);
    Append(s);
    for (const std::u16string& t : tail) Append(t);
    return false;
  }
  while (Stored() < i) EndLine();  // entries never set stay empty
  return true;
}

// --- interface -------------------------------------------------------------------

std::u16string TMemLines::operator[](size_t i) const {
  if (i >= Stored()) return {};
  const std::string_view b = LineBytes(i);
  if (coding_ == Coding::Utf8) {
    std::u16string text;
    utf::AppendUtf8Decoded<utf::Lone::Keep>(text, b);
    return text;
  }
  return IsAscii(b) && AnsiKeepsAscii() ? Widen(b) : platform::DecodeAnsi(b);
}

void TMemLines::resize(size_t n) {
  length_ = n;
  if (n < Stored()) {
    pool_.Truncate(StartOf(n));
    ends_.resize(n);
  }
}

void TMemLines::assign(size_t n, std::u16string_view s) {
  clear();
  for (size_t i = 0; i < n; ++i) Set(i, s, false);
}

void TMemLines::clear() {
  pool_.Free();
  std::vector<End>().swap(ends_);
  length_ = 0;
  lone_ = false;
}

void TMemLines::Reserve(size_t bytes, size_t lines) {
  pool_.Reserve(std::max(pool_.size(), kMark.size()) + bytes);
  ends_.reserve(ends_.size() + lines);
  platform::AdviseLargePages(ends_.data(), ends_.capacity() * sizeof ends_[0]);
}

void TMemLines::Set(size_t i, std::u16string_view s, bool utf8) {
  if (Prepare(i, s, utf8)) Append(s);
}

void TMemLines::SetAscii(size_t i, std::string_view s, bool utf8) {
  if (i < Stored()) {
    Prepare(i, Widen(s), utf8);
    return;
  }
  if (Prepare(i, {}, utf8)) AppendAscii(s);
}

bool TMemLines::PlainAscii(bool utf8) const {
  const Coding next = Stored() == 0 ? (utf8 ? Coding::Utf8 : Coding::Ansi) : coding_;
  return next == Coding::Utf8 || AnsiKeepsAscii();
}

bool TMemLines::DirectlySaved(size_t n, bool utf8) const {
  if (n > Stored()) return false;
  return utf8 ? coding_ == Coding::Utf8 && !lone_ : coding_ == Coding::Ansi;
}

std::string_view TMemLines::Saved(size_t n, bool utf8, std::string& scratch) const {
  const bool mark = utf8 || platform::AnsiIsUtf8();
  // No line: the answer holds no byte of the block, which a fresh or
  // cleared buffer does not even have.
  if (n == 0) return mark ? kMark : std::string_view{};
  if (DirectlySaved(n, utf8)) {
    const size_t from = mark ? 0 : kMark.size();
    const size_t to = static_cast<size_t>(ends_[n - 1]);
    return {pool_.data() + from, to - from};
  }
  scratch.clear();
  if (mark) scratch += kMark;
  std::u16string piece;
  for (size_t i = 0; i < n; ++i) {
    piece += (*this)[i];
    piece += u"\r\n";
    if (piece.size() >= kPieceUnits) {
      AppendEncoded(scratch, piece, utf8);
      piece.clear();
    }
  }
  AppendEncoded(scratch, piece, utf8);
  return scratch;
}
