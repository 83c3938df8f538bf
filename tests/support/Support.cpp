/*
 * Does the tests' file work through UTF-8 paths and renders bytes and UTF-16 text as hexadecimal
 * for failure messages. Paths given to these functions pass through PathOf on their way to the
 * file system, and names found there come back through Utf8Of, so callers handle plain strings on
 * both platforms.
 */
#include "tests/support/Support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "fields/TextCodec.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Test paths are UTF-8 on both platforms; Windows would take a narrow path in
// its ANSI code page.
fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

}  // namespace

TempDir::TempDir() {
  std::random_device rd;
  const fs::path base = fs::temp_directory_path();
  for (;;) {
    fs::path p = base / ("linecolor-test-" + std::to_string(rd()));
    // create_directory gives false when the name already exists, and another number is then drawn.
    // Real errors throw, so the loop does not spin on them.
    if (fs::create_directory(p)) {
      path_ = Utf8Of(p);
      break;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The form with an error code keeps a failed removal from throwing out of the destructor.
  fs::remove_all(PathOf(path_), ec);
}

std::u16string TempDir::file16(const std::string& name) const { return FromUtf8(file(name)); }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> LeftBeside(const std::string& path) {
  const fs::path file = PathOf(path);
  // With the dot added, a.txt finds a.txt.new but not a.txt itself.
  const std::string prefix = Utf8Of(file.filename()) + ".";
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(file.parent_path())) {
    const std::string name = Utf8Of(e.path().filename());
    if (name.compare(0, prefix.size(), prefix) == 0) left.push_back(name);
  }
  return left;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::u16string FromUtf8(const std::string& s) { return Utf8ToUtf16(s); }

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    // Without this cast a byte from 0x80 up could be negative and index outside the digits.
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
    out += ' ';
  }
  return out;
}

std::string Units(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    // High byte first: the unit 0x3042 gives "30 42 ".
    out += Hex(std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)});
  }
  return out;
}
std::string ToUtf8(const std::u16string& s) { return Utf16ToUtf8(s); }

}  // namespace testsupport
