// The writing and saving of the output buffer's lines: the library's own, so
// not installed. The output commands write each line here; SaveTempFile
// takes the saved bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <linecolor/exchange/MemLines.h>

struct TMemLines::TInternal {
  // Entry i := s; the visible length grows to cover i. utf8 names the form
  // the buffer will most likely be saved in; the first line of an empty
  // buffer chooses its coding by it. Any text is kept exactly, whatever the
  // coding.
  static void Set(TMemLines& m, size_t i, std::u16string_view s, bool utf8);
  // The same for a line of ASCII characters only (numbers and words).
  static void SetAscii(TMemLines& m, size_t i, std::string_view s, bool utf8);
  // The same for the line head + text, head of ASCII characters only: the
  // head is kept as its bytes, only the text is encoded.
  static void SetHeadText(TMemLines& m, size_t i, std::string_view head, std::u16string_view text,
                          bool utf8);
  // The same for an ASCII line that write(o) writes at o, at most size
  // bytes, returning its end: written in place, where it is kept.
  template <class Write>
  static void SetAsciiWritten(TMemLines& m, size_t i, size_t size, bool utf8, Write&& write) {
    if (i < Stored(m) || !PlainAscii(m, utf8)) {
      std::string line(size, '\0');
      line.resize(static_cast<size_t>(write(line.data()) - line.data()));
      SetAscii(m, i, line, utf8);
      return;
    }
    Prepare(m, i, {}, utf8);
    char* o = Extend(m, size);
    m.poolSize_ = static_cast<size_t>(write(o) - m.pool_.get());
    EndLine(m);
  }
  // The bytes of the saved file for the first n entries (n <= size()):
  // the UTF-8 mark when utf8 (or when the ANSI code page is UTF-8), then
  // each line and CR LF. A view of the buffer itself when it holds them in
  // that form, else encoded into scratch. Throws std::bad_alloc rather than
  // answer a short text. Without the mark when !withMark: the lines of an
  // answer that goes on after earlier ones.
  static std::string_view Saved(const TMemLines& m, size_t n, bool utf8, std::string& scratch,
                                bool withMark = true);
  static std::string_view SavedWhole(const TMemLines& m, size_t n, bool utf8, bool mark,
                                     std::string& scratch);
  // The bytes the stored lines take.
  static size_t Bytes(const TMemLines& m) { return m.poolSize_; }

  // --- the storage (MemLines.cpp) ---
  // Room for n more bytes at the end of the pool; returns where they go.
  static char* Extend(TMemLines& m, size_t n);
  // A pool of at least n bytes.
  static void ReservePool(TMemLines& m, size_t n);
  static void FreePool(TMemLines& m);
  static size_t Stored(const TMemLines& m) { return m.ends_.size(); }
  static size_t StartOf(const TMemLines& m, size_t i);
  static std::string_view LineBytes(const TMemLines& m, size_t i);  // without its CR LF
  // Makes entry i the next one to append; false when it replaced an
  // existing entry itself.
  static bool Prepare(TMemLines& m, size_t i, std::u16string_view s, bool utf8);
  static void Append(TMemLines& m, std::u16string_view s);
  // s after what the line that starts at lineStart holds so far.
  static void PutText(TMemLines& m, std::u16string_view s, size_t lineStart);
  static void AppendAscii(TMemLines& m, std::string_view s);
  static void AppendWtf8(TMemLines& m, std::u16string_view s);
  static void PutRaw(TMemLines& m, std::string_view bytes);
  static void EndLine(TMemLines& m);
  // Re-stores every line in UTF-8: the first line the code page cannot keep.
  static void ToUtf8(TMemLines& m);
  static bool DirectlySaved(const TMemLines& m, size_t n, bool utf8);
  // Whether an ASCII line appended next is kept as its own bytes.
  static bool PlainAscii(const TMemLines& m, bool utf8);
};
