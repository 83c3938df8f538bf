// Reading a small file whole, shared by both platforms, which give only
// the file reader.
#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "platform/FileCalls.h"
#include "platform/Files.h"

namespace platform {

bool ReadFileBytes(const std::u16string& path, std::string& out, std::size_t limit) {
  return ReadWhole(out, [&](std::string& into) {
    const std::unique_ptr<TFileReader> file = OpenFileReader(path);
    if (!file) return false;
    std::array<char, 65536> chunk;
    while (into.size() < limit) {
      const std::size_t want = std::min(chunk.size(), limit - into.size());
      const std::ptrdiff_t got = file->Read(chunk.data(), want);
      if (got < 0) return false;
      into.append(chunk.data(), static_cast<std::size_t>(got));
      if (static_cast<std::size_t>(got) < want) break;
    }
    return true;
  });
}

}  // namespace platform
