// What the file calls of both platforms answer, decided once: each platform
// supplies only how it opens, reads and writes a file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace platform {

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

// The new file that a write makes beside the old one and then puts in its
// place. One name per file, so that a run killed meanwhile leaves at most
// one, which the next write replaces.
inline std::u16string NewFileBeside(const std::u16string& path) { return path + u".new"; }

// The write for a file that no new file can be made beside: the bytes go
// over the old ones from the start, and the file is cut to their length
// only once they are all there. On a failure the old bytes that were
// overwritten go back and the file gets its old length again, which needs
// no room that a size limit or a full disk could refuse. File gives
// Size(uint64_t&), ReadAt(offset, char*, n) and SetSize(n), Flush() (all
// true on success), and WriteAt(offset, bytes), which answers how many bytes
// it may have changed (all of them when it succeeded).
template <class File>
WriteResult OverwriteInPlace(File& file, std::string_view bytes) {
  uint64_t oldSize = 0;
  if (!file.Size(oldSize)) return WriteResult::Untouched;
  std::string old(static_cast<std::size_t>(std::min<uint64_t>(oldSize, bytes.size())), '\0');
  if (!file.ReadAt(0, old.data(), old.size())) return WriteResult::Untouched;
  const std::size_t put = file.WriteAt(0, bytes);
  if (put == bytes.size() && (bytes.size() >= oldSize || file.SetSize(bytes.size())) &&
      file.Flush()) {
    return WriteResult::Written;
  }
  const std::string_view back = std::string_view(old).substr(0, std::min(put, old.size()));
  const bool restored = file.WriteAt(0, back) == back.size() && file.SetSize(oldSize) && file.Flush();
  return restored ? WriteResult::Untouched : WriteResult::Cut;
}

}  // namespace platform
