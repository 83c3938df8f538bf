// The file's bytes in pages of their own: shared by both platforms, which
// give only the page calls.
#include <algorithm>
#include <new>
#include <utility>

#include "platform/Files.h"
#include "platform/Pages.h"

namespace platform {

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
    TFileBytes old(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    room_ = std::exchange(other.room_, 0);
    released_ = std::exchange(other.released_, 0);
  }
  return *this;
}

TFileBytes::~TFileBytes() {
  if (data_ != nullptr) FreePages(data_, room_);
}

void TFileBytes::ReleaseBefore(std::size_t offset) {
  const std::size_t page = PageSize();
  const std::size_t upTo = std::min(offset, size_) / page * page;
  if (data_ == nullptr || upTo <= released_) return;
  ReleasePages(data_ + released_, upTo - released_);
  released_ = upTo;
}

}  // namespace platform
