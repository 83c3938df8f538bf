// Small helpers shared by the tests: temporary directories and whole files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A fresh empty directory, removed with its content when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::u16string file16(const std::string& name) const;

 private:
  std::string path_;
};

std::string ReadBytes(const std::string& path);
// The names beside the file at path that begin with its own name and a dot:
// the new files a write makes, none of which may stay after a run.
std::vector<std::string> LeftBeside(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
std::u16string FromUtf8(const std::string& s);
// Bytes as "81 40 ", code units as their two bytes each, for readable
// failure messages.
std::string Hex(std::string_view bytes);
std::string Units(std::u16string_view text);
std::string ToUtf8(const std::u16string& s);

}  // namespace testsupport
