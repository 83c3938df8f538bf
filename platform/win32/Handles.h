// Owners for Win32 handles: each closes its handle once, when it dies.
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

// Traits give the invalid value and the close call of one kind of handle.
template <class Traits>
class UniqueHandle {
 public:
  using Type = typename Traits::Type;

  UniqueHandle() = default;
  explicit UniqueHandle(Type h) : h_(h) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : h_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Type get() const { return h_; }
  bool valid() const { return h_ != Traits::Invalid(); }
  explicit operator bool() const { return valid(); }
  Type release() { return std::exchange(h_, Traits::Invalid()); }
  void reset(Type h = Traits::Invalid()) {
    if (valid()) Traits::Close(h_);
    h_ = h;
  }
  // Closes now and reports whether closing succeeded (a write may be refused
  // only when the file is closed).
  bool close() {
    if (!valid()) return false;
    return Traits::Close(release());
  }

 private:
  Type h_ = Traits::Invalid();
};

struct FileTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static bool Close(Type h) { return ::CloseHandle(h) != 0; }
};
using UniqueFile = UniqueHandle<FileTraits>;

// Other kernel objects (processes, threads), which are null when missing.
struct KernelTraits {
  using Type = HANDLE;
  static Type Invalid() { return nullptr; }
  static bool Close(Type h) { return ::CloseHandle(h) != 0; }
};
using UniqueKernel = UniqueHandle<KernelTraits>;

// Memory from LocalAlloc, such as the array of CommandLineToArgvW.
template <class T>
struct LocalTraits {
  using Type = T;
  static Type Invalid() { return nullptr; }
  static bool Close(Type p) { return ::LocalFree(reinterpret_cast<HLOCAL>(p)) == nullptr; }
};
template <class T>
using UniqueLocal = UniqueHandle<LocalTraits<T>>;

// GDI objects: fonts and brushes.
template <class T>
struct GdiTraits {
  using Type = T;
  static Type Invalid() { return nullptr; }
  static bool Close(Type h) { return ::DeleteObject(h) != 0; }
};
using UniqueFont = UniqueHandle<GdiTraits<HFONT>>;
using UniqueBrush = UniqueHandle<GdiTraits<HBRUSH>>;

}  // namespace platform
