// The output buffer t_Mem: the lines of the answer kept as the bytes they
// will be saved as, each followed by CR LF, one after another in one block.
// Saving then writes that block as it stands, and a line costs its own bytes
// and one offset instead of a heap block of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TMemLines {
 public:
  // Walks the visible entries; each comes out as its text.
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::u16string;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::u16string;

    const_iterator(const TMemLines* lines, size_t i) : lines_(lines), i_(i) {}
    std::u16string operator*() const { return (*lines_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++i_;
      return old;
    }
    const_iterator operator+(difference_type d) const {
      return {lines_, i_ + static_cast<size_t>(d)};
    }
    difference_type operator-(const const_iterator& o) const {
      return static_cast<difference_type>(i_) - static_cast<difference_type>(o.i_);
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const TMemLines* lines_;
    size_t i_;
  };

  TMemLines() = default;
  // A copy holds the same lines and takes no more room than they need.
  TMemLines(const TMemLines& other) = default;
  TMemLines& operator=(const TMemLines& other) = default;
  TMemLines(TMemLines&&) noexcept = default;
  TMemLines& operator=(TMemLines&&) noexcept = default;

  // The visible length (block rule of SendMem); entries that were never
  // set are empty texts.
  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  std::u16string operator[](size_t i) const;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, length_}; }

  // Visible length := n; entries from n on are dropped.
  void resize(size_t n);
  // n entries, each s.
  void assign(size_t n, std::u16string_view s);
  // Drops every entry and frees the storage.
  void clear();
  // Room for `lines` more entries of `bytes` in all, taken at once, so that
  // an answer of about that size is stored without the block moving. The
  // visible length stays.
  void Reserve(size_t bytes, size_t lines);

  // Entry i := s; the visible length grows to cover i. utf8 names the form
  // the buffer will most likely be saved in; the first line of an empty
  // buffer chooses its coding by it. Any text is kept exactly, whatever the
  // coding.
  void Set(size_t i, std::u16string_view s, bool utf8);
  // The same for a line of ASCII characters only (numbers and words).
  void SetAscii(size_t i, std::string_view s, bool utf8);
  // The same for an ASCII line that write(o) writes at o, at most size
  // bytes, returning its end: written in place, where it is kept.
  template <class Write>
  void SetAsciiWritten(size_t i, size_t size, bool utf8, Write&& write) {
    if (i < Stored() || !PlainAscii(utf8)) {
      std::string line(size, '\0');
      line.resize(static_cast<size_t>(write(line.data()) - line.data()));
      SetAscii(i, line, utf8);
      return;
    }
    Prepare(i, {}, utf8);
    char* o = pool_.Extend(size);
    pool_.Truncate(static_cast<size_t>(write(o) - pool_.data()));
    EndLine();
  }

  // The bytes of the saved file for the first n entries (n <= size()):
  // the UTF-8 mark when utf8 (or when the ANSI code page is UTF-8), then
  // each line and CR LF. A view of the buffer itself when it holds them in
  // that form, else encoded into scratch. Throws std::bad_alloc rather than
  // answer a short text.
  std::string_view Saved(size_t n, bool utf8, std::string& scratch) const;

 private:
  // How the stored bytes encode the lines: the ANSI code page (only lines
  // that come back from it unchanged), or UTF-8 with lone surrogates held as
  // their three-byte form, which keeps any text.
  enum class Coding : uint8_t { Ansi, Utf8 };

  // Bytes in one malloc block, so that growing can move whole pages
  // (realloc) instead of copying them into a second block.
  class Bytes {
   public:
    Bytes() = default;
    Bytes(const Bytes& other);
    Bytes& operator=(const Bytes& other);
    Bytes(Bytes&& other) noexcept { swap(other); }
    Bytes& operator=(Bytes&& other) noexcept {
      Bytes(std::move(other)).swap(*this);
      return *this;
    }
    void swap(Bytes& other) noexcept {
      std::swap(p_, other.p_);
      std::swap(size_, other.size_);
      std::swap(cap_, other.cap_);
    }
    size_t size() const { return size_; }
    const char* data() const { return p_.get(); }
    // Room for n more bytes at the end; returns where they go.
    char* Extend(size_t n);
    // Capacity of at least n bytes.
    void Reserve(size_t n);
    void Truncate(size_t n) { size_ = n; }
    void Free() {
      p_.reset();
      size_ = cap_ = 0;
    }

   private:
    struct FreeBlock {
      void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, FreeBlock> p_;
    size_t size_ = 0, cap_ = 0;
  };

  size_t Stored() const { return ends_.size(); }
  size_t StartOf(size_t i) const;
  std::string_view LineBytes(size_t i) const;  // without its CR LF
  // Makes entry i the next one to append; false when it replaced an
  // existing entry itself.
  bool Prepare(size_t i, std::u16string_view s, bool utf8);
  void Append(std::u16string_view s);
  void AppendAscii(std::string_view s);
  void AppendWtf8(std::u16string_view s);
  void PutRaw(std::string_view bytes);
  void EndLine();
  void ToUtf8();
  bool DirectlySaved(size_t n, bool utf8) const;
  // Whether an ASCII line appended next is kept as its own bytes.
  bool PlainAscii(bool utf8) const;

  Bytes pool_;                // mark room, then each line and CR LF
  // End of each stored entry in pool_. 32 bits: an answer beyond 4 GB is
  // refused (std::length_error) rather than held.
  using End = uint32_t;
  std::vector<End> ends_;
  size_t length_ = 0;
  Coding coding_ = Coding::Ansi;
  bool lone_ = false;  // a lone surrogate is held (no valid UTF-8 then)
};
