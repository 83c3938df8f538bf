// POSIX files: what stands at a path, reading a file, deleting one. Paths
// are the bytes their text stands for (platform/posix/Native.h).
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "platform/FileCalls.h"
#include "platform/Files.h"
#include "platform/posix/Native.h"

namespace platform {

namespace {

// Reads up to size bytes into to; the count read, or -1 on an error.
ssize_t ReadSome(int fd, char* to, std::size_t size) {
  std::size_t have = 0;
  while (have < size) {
    const ssize_t got = ::read(fd, to + have, size - have);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    have += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(have);
}

class TPosixReader final : public TFileReader {
 public:
  explicit TPosixReader(FileDescriptor fd) : fd_(std::move(fd)) {}
  std::ptrdiff_t Read(char* to, std::size_t size) override { return ReadSome(fd_.get(), to, size); }
  bool Rewind() override { return ::lseek(fd_.get(), 0, SEEK_SET) == 0; }

 private:
  FileDescriptor fd_;
};

}  // namespace

PathState StatPath(const std::u16string& path) {
  std::string native;
  if (!ToNativePath(path, native)) return PathState::Missing;
  struct stat st {};
  if (::stat(native.c_str(), &st) == 0) {
    return S_ISREG(st.st_mode) ? PathState::File : PathState::NotAFile;
  }
  return errno == ENOENT || errno == ENOTDIR ? PathState::Missing : PathState::Unknown;
}

std::unique_ptr<TFileReader> OpenFileReader(const std::u16string& path) {
  std::string native;
  if (!ToNativePath(path, native)) return nullptr;
  // Without O_NONBLOCK a named pipe would wait here for a writer.
  FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid() || !IsRegular(fd.get())) return nullptr;
  return std::make_unique<TPosixReader>(std::move(fd));
}

bool RemoveFile(const std::u16string& path) {
  return FailedAs(false, [&] {
    std::string native;
    if (!ToNativePath(path, native)) return false;
    // A link is removed itself, as Windows does, but not one that leads to a
    // directory: that is no file to delete.
    struct stat st {};
    if (::stat(native.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return false;
      // Nor a file this process may not write: Windows refuses to delete a
      // read-only file.
      if (::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) != 0) return false;
    }
    return ::unlink(native.c_str()) == 0;
  });
}

}  // namespace platform
