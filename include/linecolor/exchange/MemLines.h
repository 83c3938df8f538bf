// The output buffer t_Mem: the lines of the answer, read as texts by index or
// in order, and resized, filled or emptied as a vector of texts would be.
// The lines are kept as the bytes they will be saved as, each followed by
// CR LF, one after another in one block: saving writes that block as it
// stands, and a line costs its own bytes and one offset.
#pragma once

#include <cstddef>
#include <cstdint>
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
  TMemLines(const TMemLines& other);
  TMemLines& operator=(const TMemLines& other);
  TMemLines(TMemLines&& other) noexcept;
  TMemLines& operator=(TMemLines&& other) noexcept;
  ~TMemLines() = default;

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

  // The library's own writing and saving of the lines: defined in
  // exchange/MemLinesInternal.h, which is not installed.
  struct TInternal;

 private:
  // How the stored bytes encode the lines: the ANSI code page (only lines
  // that come back from it unchanged), or UTF-8 with lone surrogates held as
  // their three-byte form, which keeps any text.
  enum class Coding : uint8_t { Ansi, Utf8 };

  // The bytes of the lines: the room of a mark, then each line and CR LF, in
  // one malloc block, so that growing can move whole pages (realloc) instead
  // of copying them into a second block.
  struct FreeBlock {
    void operator()(char* p) const;
  };
  std::unique_ptr<char, FreeBlock> pool_;
  size_t poolSize_ = 0, poolCap_ = 0;
  // End of each stored entry in pool_. 32 bits: an answer beyond 4 GB is
  // refused (std::length_error) rather than held.
  using End = uint32_t;
  std::vector<End> ends_;
  size_t length_ = 0;
  Coding coding_ = Coding::Ansi;
  bool lone_ = false;  // a lone surrogate is held (no valid UTF-8 then)
};
