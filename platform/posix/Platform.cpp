// POSIX side of the platform layer: paths and argv are UTF-8, and CP932
// through glibc iconv stands for the ANSI code page.
#include <linecolor/platform/Platform.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "fields/Utf.h"
#include "platform/CodePage.h"
#include "platform/FileCalls.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/LargePages.h"
#include "platform/posix/Cp932.h"

namespace platform {

namespace {

std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// The OS form of a path, the bytes its text stands for (utf::NameToText);
// false when the path cannot name a file (a NUL inside would silently name
// another one).
bool ToNativePath(const std::u16string& path, std::string& native) {
  if (path.empty() || path.find(char16_t{0}) != std::u16string::npos) return false;
  native = utf::TextToName(path);
  return true;
}

// Closes the descriptor when the scope ends, unless released.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded (a write may fail
  // only at close, on network file systems or with a full disk).
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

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

bool IsRegular(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Reads the file up to limit bytes.
bool ReadAll(int fd, std::string& out, std::size_t limit) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  // Read straight into the string, sized by the file's length; whatever
  // follows (a file that grew, one whose length says nothing, as in /proc)
  // comes a piece at a time.
  if (st.st_size > 0) {
    const auto size = std::min(static_cast<std::size_t>(st.st_size), limit);
    out.reserve(size);
    AdviseLargePages(out.data(), size);
    out.resize(size);
    const ssize_t got = ReadSome(fd, out.data(), size);
    if (got < 0) return false;
    out.resize(static_cast<std::size_t>(got));
    if (out.size() < size) return true;  // the end came early
  }
  char chunk[65536];
  while (out.size() < limit) {
    const std::size_t want = std::min(sizeof chunk, limit - out.size());
    const ssize_t got = ReadSome(fd, chunk, want);
    if (got < 0) return false;
    out.append(chunk, static_cast<std::size_t>(got));
    if (static_cast<std::size_t>(got) < want) return true;
  }
  return true;
}

// A write beyond the file size limit raises SIGXFSZ, which would end the
// process with the file cut in the middle of a line. Ignored meanwhile, the
// write fails with EFBIG instead, and the caller deals with a failed write.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    saved_ = ::sigaction(SIGXFSZ, &ignore, &old_) == 0;
  }
  ~FileSizeSignalIgnored() {
    if (saved_) ::sigaction(SIGXFSZ, &old_, nullptr);
  }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction old_ {};
  bool saved_ = false;
};

// Writes bytes at offset; the number written, all of them on success.
std::size_t WriteAt(int fd, uint64_t offset, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  return done;
}

// An open file as OverwriteInPlace sees it.
struct InPlaceFile {
  int fd;
  bool Size(uint64_t& size) const {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
  }
  bool ReadAt(uint64_t offset, char* to, std::size_t n) const {
    std::size_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(fd, to + done, n - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  }
  std::size_t WriteAt(uint64_t offset, std::string_view bytes) const {
    return platform::WriteAt(fd, offset, bytes);
  }
  bool SetSize(uint64_t size) const { return ::ftruncate(fd, static_cast<off_t>(size)) == 0; }
  bool Flush() const { return ::fdatasync(fd) == 0; }
};

// Whether this process may write the file: root may write anything, so
// for root the file's write bits decide, as a read-only file promises.
bool Writable(const std::string& native, const struct stat& st) {
  if (::geteuid() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return ::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) == 0;
}

// The directory part of a native path, for syncing the directory entry.
std::string DirectoryOf(const std::string& native) {
  const std::size_t cut = native.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : native.substr(0, cut);
}

enum class Beside { Replaced, Failed, NoRoom };

// Writes bytes into a new file beside the target and renames it over the
// target: old is the target's status, nullptr when there is none yet. NoRoom
// when the new file cannot be made (a folder the process may not write).
Beside ReplaceByNewFile(const std::string& native, const std::string& fresh,
                        std::string_view bytes, const struct stat* old) {
  ::unlink(fresh.c_str());  // a stale one from a run that was killed
  FileDescriptor fd(::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           old != nullptr ? 0600 : 0666));
  if (!fd.valid()) return Beside::NoRoom;
  bool ok = true;
  if (old != nullptr) {
    ok = ::fchmod(fd.get(), old->st_mode & 07777) == 0;
    // Root keeps the owner, so that the host's user may still change it.
    if (ok && ::geteuid() == 0) ok = ::fchown(fd.get(), old->st_uid, old->st_gid) == 0;
  }
  ok = ok && WriteAt(fd.get(), 0, bytes) == bytes.size() && ::fdatasync(fd.get()) == 0;
  ok = fd.close() && ok;
  if (!ok || ::rename(fresh.c_str(), native.c_str()) != 0) {
    ::unlink(fresh.c_str());
    return Beside::Failed;
  }
  // The new name itself survives a power cut once its directory is synced.
  const FileDescriptor dir(::open(DirectoryOf(native).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
  return Beside::Replaced;
}

WriteResult WriteInPlace(const std::string& native, std::string_view bytes) {
  // Without O_NONBLOCK a named pipe put there meanwhile would wait here.
  FileDescriptor fd(::open(native.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid() || !IsRegular(fd.get())) return WriteResult::Untouched;
  InPlaceFile file{fd.get()};
  return OverwriteInPlace(file, bytes);
}

}  // namespace

std::u16string_view PathDelimiters() {
  return u"/";
}

std::optional<std::u16string> ExecutablePath() {
  try {
    std::string buffer(256, '\0');
    for (;;) {
      const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
      if (n <= 0) return std::nullopt;
      if (static_cast<std::size_t>(n) < buffer.size()) {
        buffer.resize(static_cast<std::size_t>(n));
        return utf::NameToText(buffer);
      }
      buffer.resize(buffer.size() * 2);  // may have been cut: try larger
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void SetCommandLine(int argc, char** argv) {
  try {
    std::vector<std::string> arguments;
    for (int k = 0; k < argc && argv != nullptr && argv[k] != nullptr; ++k) {
      arguments.emplace_back(argv[k]);
    }
    Arguments() = std::move(arguments);
  } catch (const std::exception&) {
    Arguments().clear();
  }
}

std::u16string ParamStr(int n) {
  try {
    const std::vector<std::string>& arguments = Arguments();
    if (n < 0 || static_cast<std::size_t>(n) >= arguments.size()) return {};
    return Utf8ToUtf16(arguments[static_cast<std::size_t>(n)]);
  } catch (const std::exception&) {
    return {};
  }
}

PathState StatPath(const std::u16string& path) {
  std::string native;
  if (!ToNativePath(path, native)) return PathState::Missing;
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? PathState::Missing : PathState::Unknown;
  }
  return S_ISREG(st.st_mode) ? PathState::File : PathState::NotAFile;
}

// Only the whole large pages inside the block are advised; a page fault per
// 4 KB is much of the time of filling a big block on a virtual machine.
void AdviseLargePages(void* data, std::size_t size) {
  constexpr std::size_t kLarge = std::size_t{2} << 20;
  if (data == nullptr || size < 2 * kLarge) return;
  const auto first = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const auto last = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLarge - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

bool ReadFileBytes(const std::u16string& path, std::string& out, std::size_t limit) {
  return ReadWhole(out, [&](std::string& into) {
    std::string native;
    if (!ToNativePath(path, native)) return false;
    // Without O_NONBLOCK a named pipe would wait here for a writer.
    FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return fd.valid() && IsRegular(fd.get()) && ReadAll(fd.get(), into, limit);
  });
}

WriteResult WriteFileBytes(const std::u16string& path, std::string_view bytes) {
  try {
    std::string native;
    if (!ToNativePath(path, native)) return WriteResult::Untouched;
    // Only a regular file holds what was written to it: a named pipe would
    // wait for a reader, a device swallow the bytes.
    struct stat st {};
    const bool exists = ::stat(native.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return WriteResult::Untouched;
    if (exists && (!S_ISREG(st.st_mode) || !Writable(native, st))) return WriteResult::Untouched;
    const FileSizeSignalIgnored quiet;
    // A link is written through, in place: a new file would replace the link.
    struct stat link {};
    const bool isLink = ::lstat(native.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    if (!isLink) {
      std::string fresh;
      if (!ToNativePath(NewFileBeside(path), fresh)) return WriteResult::Untouched;
      switch (ReplaceByNewFile(native, fresh, bytes, exists ? &st : nullptr)) {
        case Beside::Replaced: return WriteResult::Written;
        case Beside::Failed: return WriteResult::Untouched;
        case Beside::NoRoom: break;
      }
    }
    return exists ? WriteInPlace(native, bytes) : WriteResult::Untouched;
  } catch (const std::exception&) {
    return WriteResult::Untouched;
  }
}

bool RemoveFile(const std::u16string& path) {
  try {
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
  } catch (const std::exception&) {
    return false;
  }
}

std::u16string DecodeAnsi(std::string_view bytes) { return Cp932Decode(bytes); }

char16_t* DecodeAnsiInto(std::string_view bytes, char16_t* out) {
  return Cp932DecodeInto(bytes, out);
}

std::string EncodeAnsi(std::u16string_view text) { return Cp932Encode(text); }

bool AnsiIsUtf8() { return false; }

bool EscapeDown() { return false; }

}  // namespace platform
