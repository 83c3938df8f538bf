// Reading a file's bytes, shared by both platforms, which give only the
// file reader and the page calls.
#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "platform/FileCalls.h"
#include "platform/Files.h"
#include "platform/Pages.h"

namespace platform {

// Collects a file's bytes in a string, piece by piece up to a limit; ReadWhole empties the string
// on failure. Separately, it manages a block of pages with one owner: moves hand it over, its
// front can be released early, and the destructor frees it.
bool ReadFileBytes(const std::u16string& path, std::string& out, std::size_t limit) {
  return ReadWhole(out, [&](std::string& into) {
    const std::unique_ptr<TFileReader> file = OpenFileReader(path);
    if (!file) return false;
    std::array<char, 65536> chunk;
    while (into.size() < limit) {
      // A limit of 100000 asks for 65536 bytes, then 34464.
      const std::size_t want = std::min(chunk.size(), limit - into.size());
      const std::ptrdiff_t got = file->Read(chunk.data(), want);
      if (got < 0) return false;
      into.append(chunk.data(), static_cast<std::size_t>(got));
      if (static_cast<std::size_t>(got) < want) break;
    }
    return true;
  });
}

TFileBytes::TFileBytes(std::size_t size) : room_(size) {
  if (size == 0) return;
  data_ = TakePages(size);
  if (data_ == nullptr) throw std::bad_alloc();
}

TFileBytes::TFileBytes(TFileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      room_(std::exchange(other.room_, 0)),
      released_(std::exchange(other.released_, 0)) {}

TFileBytes& TFileBytes::operator=(TFileBytes&& other) noexcept {
  if (this != &other) {
    // Takes over the present block and frees it when this scope ends.
    TFileBytes old(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    room_ = std::exchange(other.room_, 0);
    released_ = std::exchange(other.released_, 0);
  }
  return *this;
}

TFileBytes::~TFileBytes() {
  // Freed by room_, the size it was taken with, released front included.
  if (data_ != nullptr) FreePages(data_, room_);
}

void TFileBytes::ReleaseBefore(std::size_t offset) {
  const std::size_t page = PageSize();
  // Rounded down so that the page holding offset stays: with 4096-byte pages, 10000 gives 8192.
  const std::size_t upTo = std::min(offset, size_) / page * page;
  if (data_ == nullptr || upTo <= released_) return;
  ReleasePages(data_ + released_, upTo - released_);
  released_ = upTo;
}

}  // namespace platform
