#include "exchange/OutputLines.h"

#include <algorithm>
#include <charconv>

#include "exchange/MemLinesInternal.h"
#include "fields/NumberForms.h"

namespace {

// Where lines are built before they are copied into the output buffer: one
// per thread, so a line costs no allocation once the storage has grown to
// the longest line written.
struct TLineScratch {
  std::string line;     // number lines and other ASCII lines
  std::u16string text;  // lines that carry a text of the drawing
};

TLineScratch& Scratch() {
  thread_local TLineScratch scratch;
  return scratch;
}

// A number line written straight into the buffer, without a copy: the word,
// then each number after one blank (none before the first when the word is
// empty), and last, when given, as an integer.
void SendNumLine(TJGdata& d, const char* word, std::initializer_list<double> nums,
                 const int32_t* last) {
  size_t i = 0;
  if (!NextMemEntry(d, i)) return;
  const std::string_view w(word);
  const size_t size = w.size() + (nums.size() + 1) * (1 + kNumberChars);
  TMemLines::TInternal::SetAsciiWritten(d.t_Mem, i, size, d.MojiCode, [&](char* o) {
    char* const start = o;
    o = std::copy(w.begin(), w.end(), o);
    for (const double v : nums) {
      if (o != start) *o++ = ' ';
      o = PutFloatS(o, v);
    }
    if (last != nullptr) {
      if (o != start) *o++ = ' ';
      o = PutIntS(o, *last);
    }
    return o;
  });
}

}  // namespace

bool NextMemEntry(TJGdata& d, size_t& i) {
  ++d.t_MemN;
  if (d.t_MemN < 1) return false;
  if (StartsBlock(d.t_MemN)) d.t_Mem.resize(BlockLength(d.t_MemN));
  i = static_cast<size_t>(d.t_MemN) - 1;
  return true;
}

void SendLine(TJGdata& d, std::u16string_view s) {
  size_t i = 0;
  if (NextMemEntry(d, i)) TMemLines::TInternal::Set(d.t_Mem, i, s, d.MojiCode);
}

void SendAscii(TJGdata& d, std::string_view s) {
  size_t i = 0;
  if (NextMemEntry(d, i)) TMemLines::TInternal::SetAscii(d.t_Mem, i, s, d.MojiCode);
}

std::string& NumLine(const char* word, std::initializer_list<double> nums) {
  std::string& line = Scratch().line;
  line.assign(word);
  for (const double v : nums) {
    if (!line.empty()) line += ' ';
    AppendFloatS(line, v);
  }
  return line;
}

void SendNums(TJGdata& d, const char* word, std::initializer_list<double> nums) {
  SendNumLine(d, word, nums, nullptr);
}

void SendNumsInt(TJGdata& d, const char* word, std::initializer_list<double> nums, int32_t last) {
  SendNumLine(d, word, nums, &last);
}

// Hexadecimal numbers are upper case, and a negative one shows its 32-bit
// pattern (lgFFFFFFFF).
void SendWordInt(TJGdata& d, const char* word, int32_t v, TIntForm form) {
  size_t i = 0;
  if (!NextMemEntry(d, i)) return;
  const std::string_view w(word);
  TMemLines::TInternal::SetAsciiWritten(
      d.t_Mem, i, w.size() + kNumberChars, d.MojiCode, [&](char* o) {
        o = std::copy(w.begin(), w.end(), o);
        if (form == TIntForm::Decimal) return PutIntS(o, v);
        char* const digits = o;
        o = std::to_chars(o, o + 8, static_cast<uint32_t>(v), 16).ptr;
        for (char* p = digits; p != o; ++p) {
          if (*p >= 'a') *p = static_cast<char>(*p - 'a' + 'A');
        }
        return o;
      });
}

void SendNumsText(TJGdata& d, const char* word, std::initializer_list<double> nums,
                  std::u16string_view text, bool quoted) {
  size_t i = 0;
  if (!NextMemEntry(d, i)) return;
  std::string& head = NumLine(word, nums);
  head += quoted ? " \"" : " ";
  TMemLines::TInternal::SetHeadText(d.t_Mem, i, head, text, d.MojiCode);
}

void SendPrefixed(TJGdata& d, std::u16string_view prefix, std::u16string_view text) {
  std::u16string& line = Scratch().text;
  line.assign(prefix);
  line += text;
  SendLine(d, line);
}
