// Numbers as the exchange file writes them, colours as the host packs them,
// and the Escape probe. Text is UTF-16. None of these functions fails: bad
// input gives 0 or the empty text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

int32_t StrToIntZ(std::u16string_view s);
std::u16string IntToStrS(int32_t i);
// Beyond the Double range: an underflow gives 0 (the nearest Double), an
// overflow gives 0 like any other text that is no Double.
double StrToFloatZ(std::u16string_view s);
std::u16string FloatToStrS(double x);
int32_t MakeRGB(int32_t r, int32_t g, int32_t b);

// Tests replace the Escape probe; returns the probe that was in place.
using EscProbe = bool (*)();
EscProbe SetEscProbe(EscProbe probe);
