// What the file calls of both platforms answer, decided once: each platform
// supplies only how it opens, reads and writes a file.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace platform {

// read(out) fills out with the whole file, or answers false. A read that
// fails or throws leaves out empty and its storage released.
template <class Read>
bool ReadWhole(std::string& out, Read&& read) {
  try {
    out.clear();
    if (read(out)) return true;
  } catch (const std::exception&) {  // memory ran out
  }
  out.clear();
  out.shrink_to_fit();
  return false;
}

// The rest of a write once opening has cut or created the file: Written
// when writeAll put every byte and the file closed, Cut otherwise.
template <class File, class WriteAll>
WriteResult WriteAndClose(File& file, std::string_view bytes, WriteAll&& writeAll) {
  const bool written = writeAll(file.get(), bytes);
  const bool closed = file.close();
  return written && closed ? WriteResult::Written : WriteResult::Cut;
}

}  // namespace platform
