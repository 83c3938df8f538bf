/*
 * Keeps numbered lines of text in one growing byte block laid out as it is saved. The block starts
 * with kMark, the stored lines follow, each with its CR LF, and ends_ holds the offset just past
 * each break. The first stored line picks ANSI or UTF-8; text the code page cannot give back later
 * turns the whole block to UTF-8. The setters go through Prepare, which brings the block to the
 * right entry, before they append. Saved returns a view of the block when its coding fits, and
 * otherwise a re-encoded copy in the caller's scratch.
 */
#include <linecolor/exchange/MemLines.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "exchange/MemLinesInternal.h"
#include "fields/TextCodec.h"
#include "platform/CodePage.h"
#include "platform/LargePages.h"
#include "platform/Utf.h"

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
  // Both directions are compared over codes 0 to 127, because lines are stored and read back
  // without conversion on the strength of this answer.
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

using M = TMemLines::TInternal;

// The block comes from std::realloc, so it must go back through std::free, not delete.
void TMemLines::FreeBlock::operator()(char* p) const { std::free(p); }

// The copy reserves just the bytes in use, not the other's spare capacity. The offsets in ends_
// count from the block's start, so they hold in the new block unchanged.
TMemLines::TMemLines(const TMemLines& other)
    : ends_(other.ends_), length_(other.length_), coding_(other.coding_), lone_(other.lone_) {
  if (other.poolSize_ == 0) return;
  M::ReservePool(*this, other.poolSize_);
  std::memcpy(pool_.get(), other.pool_.get(), other.poolSize_);
  poolSize_ = other.poolSize_;
}

TMemLines& TMemLines::operator=(const TMemLines& other) {
  // The copy is built first and then moved in, so running out of memory leaves the target as it
  // was.
  if (this != &other) *this = TMemLines(other);
  return *this;
}

// The sizes of the source are zeroed along with its pointer: a capacity left behind would make
// Extend hand out room in a block that is gone.
TMemLines::TMemLines(TMemLines&& other) noexcept
    : pool_(std::move(other.pool_)),
      poolSize_(std::exchange(other.poolSize_, 0)),
      poolCap_(std::exchange(other.poolCap_, 0)),
      ends_(std::move(other.ends_)),
      length_(std::exchange(other.length_, 0)),
      coding_(other.coding_),
      lone_(std::exchange(other.lone_, false)) {}

TMemLines& TMemLines::operator=(TMemLines&& other) noexcept {
  pool_ = std::move(other.pool_);
  poolSize_ = std::exchange(other.poolSize_, 0);
  poolCap_ = std::exchange(other.poolCap_, 0);
  ends_ = std::move(other.ends_);
  length_ = std::exchange(other.length_, 0);
  coding_ = other.coding_;
  lone_ = std::exchange(other.lone_, false);
  return *this;
}

void M::ReservePool(TMemLines& m, size_t n) {
  if (n <= m.poolCap_) return;
  void* grown = std::realloc(m.pool_.get(), n);
  if (grown == nullptr) throw std::bad_alloc();
  // realloc has already disposed of the old block, so the pointer is released, not freed again.
  // Until this point pool_ still owns the old block, which is why a failed growth loses nothing.
  static_cast<void>(m.pool_.release());
  m.pool_.reset(static_cast<char*>(grown));
  m.poolCap_ = n;
  platform::AdviseLargePages(m.pool_.get() + m.poolSize_, m.poolCap_ - m.poolSize_);
}

// Counts n bytes as used and returns where they begin. Growth at least doubles the capacity,
// starting at 4096, so appending many lines seldom moves the block. The pointer holds only until
// the next growth; callers that reserve too much set poolSize_ back afterwards.
char* M::Extend(TMemLines& m, size_t n) {
  if (n > m.poolCap_ - m.poolSize_)
    ReservePool(m, std::max({m.poolSize_ + n, m.poolCap_ * 2, size_t{4096}}));
  char* at = m.pool_.get() + m.poolSize_;
  m.poolSize_ += n;
  return at;
}

void M::FreePool(TMemLines& m) {
  m.pool_.reset();
  m.poolSize_ = m.poolCap_ = 0;
}

size_t M::StartOf(const TMemLines& m, size_t i) {
  return i == 0 ? kMark.size() : static_cast<size_t>(m.ends_[i - 1]);
}

std::string_view M::LineBytes(const TMemLines& m, size_t i) {
  const size_t start = StartOf(m, i);
  const size_t end = static_cast<size_t>(m.ends_[i]) - kBreak.size();
  return {m.pool_.get() + start, end - start};
}

// bytes must not point into the block of m, since Extend may move it before the copy.
void M::PutRaw(TMemLines& m, std::string_view bytes) {
  if (bytes.empty()) return;
  std::memcpy(Extend(m, bytes.size()), bytes.data(), bytes.size());
}

void M::EndLine(TMemLines& m) {
  PutRaw(m, kBreak);
  // Checked before the push, because an offset that does not fit End would be cut short and point
  // into an earlier line.
  if (m.poolSize_ > std::numeric_limits<End>::max()) throw std::length_error("answer beyond 4 GB");
  m.ends_.push_back(static_cast<End>(m.poolSize_));
}

void M::AppendWtf8(TMemLines& m, std::u16string_view s) {
  char* o = Extend(m, s.size() * 3);  // at most 3 bytes per unit
  const char* end = utf::EncodeUtf8<utf::Lone::Keep>(o, s, &m.lone_);
  m.poolSize_ = static_cast<size_t>(end - m.pool_.get());
}

void M::Append(TMemLines& m, std::u16string_view s) {
  PutText(m, s, m.poolSize_);
  EndLine(m);
}

// Appends s without a break to the line that began at lineStart. That offset is needed if s forces
// the change to UTF-8, when the part of the line already written has to be converted too.
void M::PutText(TMemLines& m, std::u16string_view s, size_t lineStart) {
  if (m.coding_ == Coding::Utf8) {
    AppendWtf8(m, s);
    return;
  }
  if (IsAscii(s) && AnsiKeepsAscii()) {
    char* o = Extend(m, s.size());
    for (const char16_t c : s) *o++ = static_cast<char>(c);
    return;
  }
  // Only what the code page gives back unchanged is kept in it.
  const size_t at = m.poolSize_;
  const char* end = platform::EncodeAnsiExactInto(s, Extend(m, s.size() * 3));
  if (end) {
    m.poolSize_ = static_cast<size_t>(end - m.pool_.get());
    return;
  }
  // The whole answer goes to UTF-8, this line's beginning with it.
  const std::u16string begun =
      platform::DecodeAnsi(std::string_view(m.pool_.get() + lineStart, at - lineStart));
  m.poolSize_ = lineStart;
  ToUtf8(m);
  AppendWtf8(m, begun);
  AppendWtf8(m, s);
}

void M::AppendAscii(TMemLines& m, std::string_view s) {
  if (m.coding_ == Coding::Ansi && !AnsiKeepsAscii()) {
    Append(m, Widen(s));
    return;
  }
  PutRaw(m, s);
  EndLine(m);
}

// Moves the old block out and encodes it again line by line, which rebuilds ends_ as well, since a
// character may take a different number of bytes in UTF-8. Each line in the block must be ended
// before the call.
void M::ToUtf8(TMemLines& m) {
  if (m.coding_ == Coding::Utf8) return;
  const TMemLines old = std::move(m);
  m.ends_.reserve(old.ends_.size());
  m.length_ = old.length_;
  m.coding_ = Coding::Utf8;
  m.lone_ = old.lone_;
  PutRaw(m, std::string_view(old.pool_.get(), kMark.size()));
  size_t start = kMark.size();
  for (const End e : old.ends_) {
    const std::string_view line(old.pool_.get() + start,
                                static_cast<size_t>(e) - kBreak.size() - start);
    AppendWtf8(m, IsAscii(line) && AnsiKeepsAscii() ? Widen(line) : platform::DecodeAnsi(line));
    EndLine(m);
    start = static_cast<size_t>(e);
  }
}

// Makes entry i the next one to append. True means the caller must now append exactly one line;
// false means s has already been written in place of an old entry. An empty block takes its coding
// from utf8 here; later calls do not change it by that argument.
bool M::Prepare(TMemLines& m, size_t i, std::u16string_view s, bool utf8) {
  if (i >= m.length_) m.length_ = i + 1;
  if (Stored(m) == 0) {
    m.coding_ = utf8 ? Coding::Utf8 : Coding::Ansi;
    m.lone_ = false;
    m.poolSize_ = 0;
    PutRaw(m, kMark);
  }
  if (i < Stored(m)) {
    // Rewriting an earlier entry: only when t_MemN was lowered by hand.
    std::vector<std::u16string> tail;
    // The later lines are taken out as text, since the new line may differ in length and overwrite
    // them, or switch the coding of the block.
    for (size_t k = i + 1; k < Stored(m); ++k) tail.push_back(m[k]);
    m.poolSize_ = StartOf(m, i);
    m.ends_.resize(i);
    Append(m, s);
    for (const std::u16string& t : tail) Append(m, t);
    return false;
  }
  while (Stored(m) < i) EndLine(m);  // entries never set stay empty
  return true;
}

// --- interface -------------------------------------------------------------------

std::u16string TMemLines::operator[](size_t i) const {
  if (i >= M::Stored(*this)) return {};
  const std::string_view b = M::LineBytes(*this, i);
  if (coding_ == Coding::Utf8) {
    std::u16string text;
    utf::AppendUtf8Decoded<utf::Lone::Keep>(text, b);
    return text;
  }
  return IsAscii(b) && AnsiKeepsAscii() ? Widen(b) : platform::DecodeAnsi(b);
}

// Growing changes only length_; the added entries read as empty and take no bytes until a later
// one is set. Shrinking from 5 stored lines to 2 cuts the block back to ends_[1] and keeps its
// capacity.
void TMemLines::resize(size_t n) {
  length_ = n;
  if (n < M::Stored(*this)) {
    poolSize_ = M::StartOf(*this, n);
    ends_.resize(n);
  }
}

void TMemLines::assign(size_t n, std::u16string_view s) {
  clear();
  for (size_t i = 0; i < n; ++i) M::Set(*this, i, s, false);
}

void TMemLines::clear() {
  M::FreePool(*this);
  // Swapping with an empty vector gives the storage back, which ends_.clear() would not do.
  std::vector<End>().swap(ends_);
  length_ = 0;
  lone_ = false;
}

// --- writing and saving --------------------------------------------------------

void M::Set(TMemLines& m, size_t i, std::u16string_view s, bool utf8) {
  if (Prepare(m, i, s, utf8)) Append(m, s);
}

void M::SetAscii(TMemLines& m, size_t i, std::string_view s, bool utf8) {
  if (i < Stored(m)) {
    Prepare(m, i, Widen(s), utf8);
    return;
  }
  // The empty text is enough here, as Prepare uses its text only when it rewrites a stored entry.
  if (Prepare(m, i, {}, utf8)) AppendAscii(m, s);
}

void M::SetHeadText(TMemLines& m, size_t i, std::string_view head, std::u16string_view text,
                    bool utf8) {
  // The head can go in as raw bytes only at the end of the block and where ASCII is stored as
  // itself; otherwise the line is joined as UTF-16 and takes the general path.
  if (i < Stored(m) || !PlainAscii(m, utf8)) {
    std::u16string line = Widen(head);
    line += text;
    Set(m, i, line, utf8);
    return;
  }
  if (!Prepare(m, i, {}, utf8)) return;
  const size_t start = m.poolSize_;
  PutRaw(m, head);
  PutText(m, text, start);
  EndLine(m);
}

bool M::PlainAscii(const TMemLines& m, bool utf8) {
  // An empty block has no coding yet, so this looks ahead to the one Prepare will choose.
  const Coding next = Stored(m) == 0 ? (utf8 ? Coding::Utf8 : Coding::Ansi) : m.coding_;
  return next == Coding::Utf8 || AnsiKeepsAscii();
}

// A UTF-8 block holding a lone surrogate is refused, because those are kept in a form of their
// own. Entries counted in length_ but not stored also need the slower path, which writes them as
// empty lines.
bool M::DirectlySaved(const TMemLines& m, size_t n, bool utf8) {
  if (n > Stored(m)) return false;
  return utf8 ? m.coding_ == Coding::Utf8 && !m.lone_ : m.coding_ == Coding::Ansi;
}

// The view points into the block or into scratch, so it lasts only until either is changed.
std::string_view M::Saved(const TMemLines& m, size_t n, bool utf8, std::string& scratch,
                          bool withMark) {
  const bool mark = utf8 || platform::AnsiIsUtf8();
  std::string_view saved = SavedWhole(m, n, utf8, mark, scratch);
  if (mark && !withMark) saved.remove_prefix(kMark.size());
  return saved;
}

std::string_view M::SavedWhole(const TMemLines& m, size_t n, bool utf8, bool mark,
                               std::string& scratch) {
  // No line: the answer holds no byte of the block, which a fresh or
  // cleared buffer does not even have.
  if (n == 0) return mark ? kMark : std::string_view{};
  if (DirectlySaved(m, n, utf8)) {
    const size_t from = mark ? 0 : kMark.size();
    const size_t to = static_cast<size_t>(m.ends_[n - 1]);
    return {m.pool_.get() + from, to - from};
  }
  scratch.clear();
  if (mark) scratch += kMark;
  std::u16string piece;
  for (size_t i = 0; i < n; ++i) {
    piece += m[i];
    piece += u"\r\n";
    // Pieces are cut only after a CR LF, so a surrogate pair is never split between two
    // conversions.
    if (piece.size() >= kPieceUnits) {
      AppendEncoded(scratch, piece, utf8);
      piece.clear();
    }
  }
  AppendEncoded(scratch, piece, utf8);
  return scratch;
}
