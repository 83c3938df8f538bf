// Folders as a hostile machine makes them, for the tests of the replace.
#pragma once

#include <string>

namespace testsupport {

// While it lives, the folder takes no new entry, and no entry leaves it, but
// its files may be written: for root (whom modes stop nothing) the folder is
// immutable (chattr +i), for any other user it is read-only.
class ClosedFolder {
 public:
  explicit ClosedFolder(std::string path);
  ~ClosedFolder();
  ClosedFolder(const ClosedFolder&) = delete;
  ClosedFolder& operator=(const ClosedFolder&) = delete;
  // False when the file system cannot close it (no immutable flag).
  bool closed() const { return closed_; }

 private:
  bool SetImmutable(bool on) const;

  std::string path_;
  bool closed_ = false;
};

}  // namespace testsupport
