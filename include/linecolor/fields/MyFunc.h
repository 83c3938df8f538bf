// Numbers as the exchange file writes them, colours as the host packs them,
// and the Escape probe. Text is UTF-16. None of these functions fails: bad
// input gives 0 or the empty text; only the strict readers tell "no number".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <linecolor/fields/TestHooks.h>

int32_t StrToIntZ(std::u16string_view s);
std::u16string IntToStrS(int32_t i);
// Beyond the Double range: an underflow gives 0 (the nearest Double), an
// overflow gives 0 like any other text that is no Double.
double StrToFloatZ(std::u16string_view s);
// The strict readers, for a tool's own parameters, where a typo read as 0
// would change the drawing: the number the whole text is, or none. The
// forms are those above (decimal or $/0x hex Integers; decimals with an
// optional exponent), with no blank before or after, nothing empty, and no
// value beyond the range (an Integer above 2147483647, a Double beyond
// about 1.8e308 or below about 4.9e-324 in magnitude); "inf" and "nan" are
// no numbers.
namespace linecolor {
std::optional<int32_t> StrToIntStrict(std::u16string_view s);
std::optional<double> StrToFloatStrict(std::u16string_view s);
}  // namespace linecolor
std::u16string FloatToStrS(double x);
int32_t MakeRGB(int32_t r, int32_t g, int32_t b);

// Files by name; an empty name names no file. Whether a regular file
// (links followed) is there, and deleting one (a link itself, never a
// directory, nor a file this program may not write).
bool FileExistsZ(const std::u16string& fn);
bool DeleteFileZ(const std::u16string& fn);

// The names of tools written before these moved into namespace linecolor,
// the test hook into <linecolor/fields/TestHooks.h>.
using linecolor::EscProbe;
using linecolor::SetEscProbe;
using linecolor::StrToFloatStrict;
using linecolor::StrToIntStrict;
