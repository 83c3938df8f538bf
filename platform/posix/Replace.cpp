// POSIX side of the replace (platform/Replace.h): the folder of the file
// reached through a descriptor of its own, new files held by a lock while
// their write lives, and the owner, permissions, extended attributes and
// ACLs taken over from the old file.
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/FileCalls.h"
#include "platform/Files.h"
#include "platform/ReplaceSteps.h"
#include "platform/posix/Native.h"

namespace platform {

namespace {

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
    const ssize_t put =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  return done;
}

// Reads n bytes at offset; false on an error or an early end.
bool ReadAt(int fd, uint64_t offset, char* to, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd, to + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// An open file as OverwriteInPlace sees it.
struct InPlaceFile {
  FileDescriptor fd;
  bool Size(uint64_t& size) const {
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
  }
  bool ReadAt(uint64_t offset, char* to, std::size_t n) const {
    return platform::ReadAt(fd.get(), offset, to, n);
  }
  std::size_t WriteAt(uint64_t offset, std::string_view bytes) const {
    return platform::WriteAt(fd.get(), offset, bytes);
  }
  bool SetSize(uint64_t size) const { return ::ftruncate(fd.get(), static_cast<off_t>(size)) == 0; }
  bool Flush() const { return ::fdatasync(fd.get()) == 0; }
};

// Whether this process may write the file: root may write anything, so
// for root the file's write bits decide, as a read-only file promises.
bool Writable(const std::string& native, const struct stat& st) {
  if (::geteuid() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return ::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A call that fills a buffer it is given the size of, or answers the size
// it needs when given none (the extended attribute calls).
template <class Call>
bool ReadSized(std::string& out, Call call) {
  for (;;) {
    const ssize_t need = call(nullptr, 0);
    if (need < 0) return false;
    out.resize(static_cast<std::size_t>(need));
    if (need == 0) return true;
    const ssize_t got = call(out.data(), out.size());
    if (got >= 0) {
      out.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;  // else it grew meanwhile
  }
}

// Gives the file to the extended attributes of the file from, ACLs among
// them. One that it already has with the same value (a security label given
// at creation) is left as it is.
bool CopyExtendedAttributes(int from, int to) {
  std::string names;
  if (!ReadSized(names, [&](char* b, std::size_t n) { return ::flistxattr(from, b, n); })) {
    return errno == ENOTSUP;  // a file system without them
  }
  std::string value, present;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    const char* name = names.c_str() + at;
    if (!ReadSized(value, [&](char* b, std::size_t n) { return ::fgetxattr(from, name, b, n); })) {
      return false;
    }
    if (ReadSized(present, [&](char* b, std::size_t n) { return ::fgetxattr(to, name, b, n); }) &&
        present == value) {
      continue;
    }
    if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

// How the folder answered a call that makes or moves an entry.
Step StepAfter(int result) {
  if (result == 0) return Step::Done;
  switch (errno) {
    case EEXIST:
      return Step::Taken;
    case EACCES:
    case EPERM:
    case EROFS:
      return Step::Refused;
    default:
      return Step::Failed;
  }
}

// The folder of a file, reached through a descriptor of its own, so that
// every name in it is short and the file is found again after a rename.
class Folder : public TFolderTarget<std::string, FileDescriptor> {
 public:
  explicit Folder(const std::u16string& path) { Examine(path); }
  ~Folder() { Discard(); }

  template <class Visit>
  void ForEachName(Visit&& visit) const {
    const int fd = ::openat(dir_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    const std::unique_ptr<DIR, int (*)(DIR*)> list(::fdopendir(fd), ::closedir);
    if (!list) {
      ::close(fd);
      return;
    }
    while (const dirent* entry = ::readdir(list.get())) visit(Name(entry->d_name));
  }

  bool RemoveIfLeft(const Name& name) const {
    const FileDescriptor left = HoldLeft(name);
    return left.valid() && ::unlinkat(dir_.get(), name.c_str(), 0) == 0;
  }

  Step Create(const Name& name) {
    FileDescriptor fd(::openat(dir_.get(), name.c_str(),
                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               target_ == Target::File ? 0600 : 0666));
    if (!fd.valid()) return StepAfter(-1);
    // Held while this write lives. A run clearing leftovers that took the
    // lock in the moment before has removed the file: then the name leads
    // elsewhere, and another name is tried. Without locks (some network
    // file systems) nothing is held, and no run can then remove a leftover.
    while (::flock(fd.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    if (!NameLeadsTo(name, fd.get())) return Step::Taken;
    return Took(std::move(fd), name);
  }

  bool Write(std::string_view bytes) { return WriteNext(bytes, WriteAt); }

  bool Flush() const { return ::fdatasync(file_.get()) == 0; }

  // Root keeps the owner, so that the host's user may still change the file;
  // another user cannot give a file away, and keeps the group where a member.
  bool TakeOver() const {
    FileDescriptor old = Open(name_, O_RDONLY);
    if (!old.valid() && errno == EACCES) old = Open(name_, O_WRONLY);
    struct stat st {};
    if (!old.valid() || ::fstat(old.get(), &st) != 0) return false;
    if (::geteuid() == 0) {
      if (::fchown(file_.get(), st.st_uid, st.st_gid) != 0) return false;
    } else if (st.st_gid != ::getegid()) {
      static_cast<void>(::fchown(file_.get(), static_cast<uid_t>(-1), st.st_gid));
    }
    return ::fchmod(file_.get(), st.st_mode & 07777) == 0 &&
           CopyExtendedAttributes(old.get(), file_.get());
  }

  // POSIX moves over a file that others hold open: never Held here.
  Step Move(const Name& to, bool replacing) {
    const Step step = StepAfter(::renameat(dir_.get(), fileName_.c_str(), dir_.get(), to.c_str()));
    if (step == Step::Done) fileName_ = replacing ? Name() : to;  // once in place, no longer ours
    return step;
  }

  // The new name itself survives a power cut once its folder is synced.
  void Settle() {
    SyncFolder();
    file_.close();
  }

  void Discard() {
    if (!fileName_.empty()) ::unlinkat(dir_.get(), fileName_.c_str(), 0);
    Forget();
  }

  std::optional<InPlaceFile> OpenTarget() const {
    FileDescriptor fd = Open(name_, O_RDWR);
    if (!fd.valid() || !IsRegular(fd.get())) return std::nullopt;
    return InPlaceFile{std::move(fd)};
  }

  void RemoveTarget() const { ::unlinkat(dir_.get(), name_.c_str(), 0); }

 private:
  // Finds the folder and the name of the file that path leads to, and
  // what stands there: only a regular file that this process may write is
  // written, since a named pipe would wait for a reader and a device swallow
  // the bytes.
  void Examine(const std::u16string& path) {
    std::string native;
    if (!ToNativePath(path, native)) return;
    struct stat st {};
    std::string file = native;
    if (::lstat(native.c_str(), &st) != 0) {
      if (errno != ENOENT) return;
      target_ = Target::Missing;
    } else {
      if (S_ISLNK(st.st_mode)) {
        const std::unique_ptr<char, void (*)(void*)> resolved(::realpath(native.c_str(), nullptr),
                                                              std::free);
        if (!resolved || ::stat(resolved.get(), &st) != 0) return;
        file = resolved.get();
      }
      if (!S_ISREG(st.st_mode) || !Writable(file, st)) return;
      target_ = Target::File;
    }
    const std::size_t cut = file.find_last_of('/');
    name_ = cut == std::string::npos ? file : file.substr(cut + 1);
    const std::string dir = cut == std::string::npos ? std::string(".")
                            : cut == 0               ? std::string("/")
                                                     : file.substr(0, cut);
    // A folder that may be entered but not listed still takes new files.
    dir_ = FileDescriptor(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir_.valid()) dir_ = FileDescriptor(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir_.valid() || name_.empty() || name_ == "." || name_ == "..") {
      target_ = Target::Untouchable;
    }
  }

  // Without O_NONBLOCK a named pipe put there meanwhile would wait here.
  FileDescriptor Open(const Name& name, int access) const {
    return FileDescriptor(
        ::openat(dir_.get(), name.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  }

  bool NameLeadsTo(const Name& name, int fd) const {
    struct stat byName {
    }, byFd{};
    return ::fstatat(dir_.get(), name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &byFd) == 0 && SameFile(byName, byFd);
  }

  // A new file of ours that no live write holds, held now by this process;
  // invalid when a write holds it (or the system has no locks).
  FileDescriptor HoldLeft(const Name& name) const {
    FileDescriptor fd = Open(name, O_RDONLY);
    if (!fd.valid() || !IsRegular(fd.get()) || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 ||
        !NameLeadsTo(name, fd.get())) {
      return FileDescriptor();
    }
    return fd;
  }

  void SyncFolder() const { ::fsync(dir_.get()); }

  FileDescriptor dir_;
};

}  // namespace

WriteResult WriteFileBytes(const std::u16string& path, std::string_view bytes) {
  return ReplaceFileAt<Folder, FileSizeSignalIgnored>(path, bytes);
}

std::unique_ptr<TFileReplace> BeginFileReplace(const std::u16string& path) {
  return BeginReplaceAt<Folder, FileSizeSignalIgnored>(path);
}

}  // namespace platform
