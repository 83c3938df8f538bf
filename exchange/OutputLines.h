// The lines of the answer, built and appended to the output buffer t_Mem:
// what every output command is made of. They use only the public fields of
// the model (t_Mem, t_MemN, MojiCode).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <linecolor/exchange/JwwGaibu.h>

// Index of the entry that the next line takes, after counting it and growing
// t_Mem by the block rule; false when t_MemN was set below 0.
bool NextMemEntry(TJGdata& d, size_t& i);
// How many lines of t_Mem SaveTempFile saves: t_MemN, within t_Mem.
size_t SavedLines(const TJGdata& d);
// The bytes SaveTempFile writes: those lines, or "hq" alone when there are
// none; without the UTF-8 mark when !withMark and there are lines (an answer
// that goes on after earlier ones). Throws std::bad_alloc.
std::string_view SavedAnswer(const TJGdata& d, std::string& scratch, bool withMark);
// SendMem for a text or for an ASCII line, without a string of its own.
void SendLine(TJGdata& d, std::u16string_view s);
void SendAscii(TJGdata& d, std::string_view s);

// "word n1 ... nk" built in a scratch line of this thread: each number in
// FloatToStrS form after one blank (no blank before the first when word is
// empty). Valid until the next line is built.
std::string& NumLine(const char* word, std::initializer_list<double> nums);
// The same line appended, written straight into the buffer.
void SendNums(TJGdata& d, const char* word, std::initializer_list<double> nums);
// The same line ending in one integer in IntToStrS form.
void SendNumsInt(TJGdata& d, const char* word, std::initializer_list<double> nums, int32_t last);
// "word" followed directly by an integer.
enum class TIntForm : uint8_t { Decimal, Hex };
void SendWordInt(TJGdata& d, const char* word, int32_t v, TIntForm form = TIntForm::Decimal);
// The number line, then a blank and the text: after a double quote (texts,
// dimension values, names that need it) when quoted.
void SendNumsText(TJGdata& d, const char* word, std::initializer_list<double> nums,
                  std::u16string_view text, bool quoted = true);
// "prefix" followed directly by text (comments, fonts).
void SendPrefixed(TJGdata& d, std::u16string_view prefix, std::u16string_view text);
// The rule of the attribute commands: "word" v is written unless v equals
// last, the value last written, and neither force nor due is up; then v
// becomes last and force drops. True when the line was written. Inline:
// most calls write nothing, and each entity makes several.
inline bool SendChanged(TJGdata& d, const char* word, int32_t v, int32_t& last, bool& force,
                        TIntForm form = TIntForm::Decimal, bool due = false) {
  if (!due && !force && v == last) return false;
  SendWordInt(d, word, v, form);
  last = v;
  force = false;
  return true;
}
