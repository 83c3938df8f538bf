// Text helpers: positions and lengths count UTF-16 units from 0, blanks and
// character classes. None fails: a position outside the text gives the
// empty text or -1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

int32_t StrLength(std::u16string_view s);
std::u16string CharAt(std::u16string_view s, int32_t i);  // empty outside s
int32_t PosZ(std::u16string_view sub, std::u16string_view s);
std::u16string MidFrom(std::u16string_view s, int32_t start);
std::u16string MidLen(std::u16string_view s, int32_t start, int32_t len);
std::u16string StripBlanks(std::u16string_view s);
// StripBlanks(s) would be empty; without building it.
bool IsAllBlank(std::u16string_view s);
bool IsHalfWidth(std::u16string_view s);
int32_t SurrogateKind(std::u16string_view s);  // 0 for the empty text
