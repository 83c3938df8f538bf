// The shared rules of the replace (platform/Replace.h, platform/FileCalls.h)
// on a file and a folder held in memory, whose every call can be made to
// fail: what the file holds after each failure, on both platforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileCalls.h"

namespace {

using platform::WriteResult;

// A file in memory. A write stops where the file would grow beyond maxSize
// (a full disk, a size limit); the n-th Flush or SetSize fails when
// failFlush or failSetSize is n.
struct MemoryFile {
  std::string bytes;
  std::size_t maxSize = std::string::npos;
  int failFlush = 0;
  int failSetSize = 0;
  int flushes = 0;
  int setSizes = 0;

  bool Size(uint64_t& size) const {
    size = bytes.size();
    return true;
  }
  bool ReadAt(uint64_t offset, char* to, std::size_t n) const {
    if (offset + n > bytes.size()) return false;
    std::copy_n(bytes.data() + offset, n, to);
    return true;
  }
  std::size_t WriteAt(uint64_t offset, std::string_view b) {
    const auto at = static_cast<std::size_t>(offset);
    const std::size_t room = std::min(b.size(), maxSize - std::min(maxSize, at));
    if (bytes.size() < at + room) bytes.resize(at + room, '\0');
    std::copy_n(b.data(), room, bytes.data() + at);
    return room;
  }
  bool SetSize(uint64_t size) {
    if (++setSizes == failSetSize) return false;
    bytes.resize(static_cast<std::size_t>(size), '\0');
    return true;
  }
  bool Flush() { return ++flushes != failFlush; }
};

struct InPlaceCase {
  const char* name;
  std::string old;
  std::string bytes;
  std::size_t maxSize = std::string::npos;
  int failFlush = 0;
  int failSetSize = 0;
  WriteResult result;
  std::string after;  // what the file holds then
};

const std::string kOld = "ci 0 0 5\r\nci 1 1 5\r\nci 2 2 5\r\n";  // 30 bytes
const std::string kShort = "hd\r\nhq\r\n";
const std::string kLong = kOld + kOld;

const InPlaceCase kInPlaceCases[] = {
    {"shorter", kOld, kShort, std::string::npos, 0, 0, WriteResult::Written, kShort},
    {"longer", kOld, kLong, std::string::npos, 0, 0, WriteResult::Written, kLong},
    {"cut by a full disk", kOld, kLong, 40, 0, 0, WriteResult::Untouched, kOld},
    // The old tail beyond the answer goes back too, not zeros.
    {"shorter, then the sync fails", kOld, kShort, std::string::npos, 1, 0,
     WriteResult::Untouched, kOld},
    {"shorter, the sync after the cut fails", kOld, kShort, std::string::npos, 2, 0,
     WriteResult::Untouched, kOld},
    // All the old bytes are back and the file has its old length: a failing
    // cut to that length changes nothing, so the file counts as put back.
    {"answer stopped at the old length, the cut back fails", kOld, kLong, kOld.size(), 0, 1,
     WriteResult::Untouched, kOld},
    {"longer, the sync fails", kOld, kLong, std::string::npos, 1, 0, WriteResult::Untouched,
     kOld},
    // Nothing can be put back: the caller must not leave this to the host.
    {"longer, the sync fails, then the cut back fails", kOld, kLong, std::string::npos, 1, 1,
     WriteResult::Cut, kLong},
};

TEST(OverwriteInPlace, LeavesTheOldBytesOrAllTheNewOnes) {
  for (const InPlaceCase& c : kInPlaceCases) {
    SCOPED_TRACE(c.name);
    MemoryFile file{c.old, c.maxSize, c.failFlush, c.failSetSize};
    EXPECT_EQ(platform::OverwriteInPlace(file, c.bytes), c.result);
    EXPECT_EQ(file.bytes, c.after);
  }
}

}  // namespace
