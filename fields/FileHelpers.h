// Files by name, as the library's reading and saving ask for them; an empty
// name names no file.
#pragma once

#include <string>
#include <string_view>

bool FileExistsZ(const std::u16string& fn);
bool DeleteFileZ(const std::u16string& fn);
// Creates or replaces fn with bytes in one step; true when written whole.
// A write that fails leaves fn as it was (its old bytes, or no file): the
// host then finds its own selection. Only where the old bytes could not be
// put back is the file deleted, so that nobody reads half of it.
bool WriteFileZ(const std::u16string& fn, std::string_view bytes);
