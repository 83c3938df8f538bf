/*
 * The constructor records whether closing worked and the destructor reopens only then, choosing
 * the method by effective user id again, so that id must not change in between.
 */
#include "tests/support/Folders_posix.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace testsupport {

ClosedFolder::ClosedFolder(std::string path) : path_(std::move(path)) {
  closed_ = geteuid() == 0 ? SetImmutable(true) : ::chmod(path_.c_str(), 0555) == 0;
}

ClosedFolder::~ClosedFolder() {
  if (!closed_) return;
  if (geteuid() == 0) {
    SetImmutable(false);
  } else {
    ::chmod(path_.c_str(), 0755);
  }
}

bool ClosedFolder::SetImmutable(bool on) const {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  // Keeps the folder's other flags; after a failed read, ok stops this value from being written.
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

}  // namespace testsupport
