// What the file calls of both platforms answer, decided once: each platform
// supplies only how it opens, reads and writes a file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Replace.h"

namespace platform {

// What a file call that answers its failures gives when an exception comes
// on the way (memory that runs out while a name is made or a folder
// listed): failed, as for any other failure of the call.
template <class Result, class Call>
Result FailedAs(Result failed, Call&& call) noexcept {
  try {
    return call();
  } catch (const std::exception&) {
    return failed;
  }
}

// read(out) fills out with the whole file, or answers false. A read that
// fails leaves out empty and its storage released; when memory runs out it
// does so too and then throws std::bad_alloc, so that the caller can tell
// a file too large for memory from one it may not read.
template <class Read>
bool ReadWhole(std::string& out, Read&& read) {
  const auto release = [&out] {
    out.clear();
    out.shrink_to_fit();
  };
  try {
    out.clear();
    if (read(out)) return true;
  } catch (const std::bad_alloc&) {
    release();
    throw;
  } catch (const std::exception&) {
    // a length error: no file that large can be held
    release();
    throw std::bad_alloc();
  }
  release();
  return false;
}

// Puts the old content back over a write that failed after changing up to
// its first `changed` bytes: those go back, and so does the tail a cut took
// (the whole old content is at hand for that), so that nothing is written
// where the file was not changed, which a size limit could refuse. Put back
// when the file holds the old bytes at their old length, synced; the length
// is looked at, not taken from a cut that may fail where none is needed.
template <class File>
bool PutBack(File& file, std::string_view old, std::size_t changed) {
  const std::string_view head = old.substr(0, std::min(changed, old.size()));
  uint64_t size = 0;
  if (file.WriteAt(0, head) != head.size() || !file.Size(size)) return false;
  if (size < old.size()) {
    const std::string_view tail = old.substr(static_cast<std::size_t>(size));
    if (file.WriteAt(size, tail) != tail.size()) return false;
  } else if (size > old.size() && !file.SetSize(old.size())) {
    return false;
  }
  return file.Flush();
}

// The write for a file that no new file can be made beside: the bytes go
// over the old ones from the start; once they are all there and synced, the
// file is cut to their length and synced again. On any failure the whole old
// content goes back, its tail included. File gives Size(uint64_t&),
// ReadAt(offset, char*, n), SetSize(n) and Flush() (all true on success), and
// WriteAt(offset, bytes), which answers how many bytes it may have changed
// (all of them when it succeeded).
template <class File>
WriteResult OverwriteInPlace(File& file, std::string_view bytes) {
  uint64_t oldSize = 0;
  if (!file.Size(oldSize)) return WriteResult::Untouched;
  std::string old(static_cast<std::size_t>(oldSize), '\0');
  if (!file.ReadAt(0, old.data(), old.size())) return WriteResult::Untouched;
  const std::size_t put = file.WriteAt(0, bytes);
  if (put == bytes.size() && file.Flush() &&
      (bytes.size() >= oldSize || (file.SetSize(bytes.size()) && file.Flush()))) {
    return WriteResult::Written;
  }
  return PutBack(file, old, put) ? WriteResult::Untouched : WriteResult::Cut;
}

}  // namespace platform
