// Arbitrary bytes as the host's exchange file, then everything the program
// and the class do with it: read, the opening commands, each of the five
// rules, the three write-backs and the save; and the program itself, whose
// answer, made as the file is read, must have the bytes of the model read
// whole under the same rule. Crashes, leaks, hangs, sanitizer reports and
// answers that differ are the findings.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <linecolor/exchange/JwwGaibu.h>
#include "app/Unit1.h"

// The rules are private to the form; this peer reaches them.
struct TForm1Probe {
  static void ConvByMode(TForm1& f, int32_t mode, int32_t col) { f.ConvByMode(mode, col); }
};

namespace {

// A directory of this process's own, removed at exit. Its name lives in a
// plain buffer: the exit handler must not outlive what it reads.
char gScratch[256];

void RemoveScratch() { std::filesystem::remove_all(gScratch); }

std::filesystem::path ScratchDir() {
  if (gScratch[0] == 0) {
    const std::string base = std::filesystem::is_directory("/dev/shm")
                                 ? std::string("/dev/shm")
                                 : std::filesystem::temp_directory_path().string();
    const std::string tmpl = base + "/fuzz_exchange.XXXXXX";
    if (tmpl.size() >= sizeof gScratch) std::abort();
    tmpl.copy(gScratch, tmpl.size());
    if (mkdtemp(gScratch) == nullptr) std::abort();
    std::atexit(RemoveScratch);
  }
  return std::filesystem::path(gScratch);
}

std::u16string Path16(const std::filesystem::path& p) {
  const std::string s = p.string();
  return std::u16string(s.begin(), s.end());  // the scratch path is ASCII
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteInput(const std::filesystem::path& p, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// The arguments of the write-back calls, as the application passes them and
// with every override in use, so both paths of each attribute are reached.
struct TEntAllArgs {
  int32_t a[8];
};
constexpr TEntAllArgs kEntAllArgs[] = {
    {{-1, -1, -1, -1, -1, -1, -1, 0}},
    {{3, 10, 10, 5, 2, 4, 1, 0x123456}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path in = ScratchDir() / "JWC_TEMP.TXT";
  const std::filesystem::path out = ScratchDir() / "answer.txt";
  WriteInput(in, data, size);

  TProcessInfo process{[] { return Path16(ScratchDir() / "linecolor"); },
                       [](int) { return std::u16string(); }};
  TForm1 form(std::make_unique<THeadlessWindow>(), process);
  form.JG = std::make_unique<TJGdata>();
  TJGdata& jg = *form.JG;
  jg.OpenTempFile(Path16(in));
  jg.S_Opening();

  // The colour a rule gives: taken from the input so that 10 (the RGB
  // colour) and odd values are reached too.
  const int32_t col = size == 0 ? 0 : static_cast<int32_t>(data[size - 1] % 12) - 1;
  for (int32_t mode = 1; mode <= 5; ++mode) TForm1Probe::ConvByMode(form, mode, col);

  const TEntAllArgs& first = kEntAllArgs[size % 2];
  const TEntAllArgs& second = kEntAllArgs[(size + 1) % 2];
  jg.S_EntAll(first.a[0], first.a[1], first.a[2], first.a[3], first.a[4], first.a[5], first.a[6],
              first.a[7]);
  jg.S_EntAllp(second.a[0], second.a[1], second.a[2], second.a[3], second.a[4], second.a[5],
               second.a[6], second.a[7]);
  jg.S_EntAllKept(first.a[0], first.a[1], first.a[2], first.a[3], first.a[4], first.a[5],
                  first.a[6], first.a[7]);
  if (!jg.SaveTempFile(Path16(out))) std::abort();  // the scratch file is writable
  form.JG.reset();

  // The program with a rule taken from the input, against the close
  // sequence on the model read whole.
  const int32_t mode = static_cast<int32_t>(size % 6);
  const std::u16string params[2] = {Path16(std::to_string(col)), Path16(std::to_string(mode))};
  TProcessInfo program{
      [] { return Path16(ScratchDir() / "linecolor"); },
      [&params](int n) { return n == 1 || n == 2 ? params[n - 1] : std::u16string(); }};
  TForm1 whole(std::make_unique<THeadlessWindow>(), program);
  whole.JG = std::make_unique<TJGdata>();
  whole.JG->OpenTempFile(Path16(in));
  whole.JG->S_Opening();
  TForm1Probe::ConvByMode(whole, mode, col);
  whole.JG->S_EntAllKept(-1, -1, -1, -1, -1, -1, -1, 0);
  if (!whole.JG->SaveTempFile(Path16(out))) std::abort();
  whole.JG.reset();
  auto window = std::make_unique<THeadlessWindow>();
  THeadlessWindow& loop = *window;
  TForm1 streamed(std::move(window), program);
  loop.Run();
  if (ReadAll(in) != ReadAll(out)) std::abort();
  return 0;
}
