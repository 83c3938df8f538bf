// Text, number and file helpers shared by every part of the library. Text is
// UTF-16; positions and lengths count code units from 0. None of these
// functions fails: bad input gives 0, false or the empty text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

int32_t StrToIntZ(std::u16string_view s);
std::u16string IntToStrS(int32_t i);
// Beyond the Double range: an underflow gives 0 (the nearest Double), an
// overflow gives 0 like any other text that is no Double.
double StrToFloatZ(std::u16string_view s);
std::u16string FloatToStrS(double x);
double PointDist(double x1, double y1, double x2, double y2);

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

bool FileExistsZ(const std::u16string& fn);
bool DeleteFileZ(const std::u16string& fn);
// Creates or replaces fn with bytes in one step; true when written whole.
// A write that fails leaves fn as it was (its old bytes, or no file): the
// host then finds its own selection. Only where the old bytes could not be
// put back is the file deleted, so that nobody reads half of it.
bool WriteFileZ(const std::u16string& fn, std::string_view bytes);
bool EscPressed();
int32_t MakeRGB(int32_t r, int32_t g, int32_t b);

// Appends the forms of IntToStrS / FloatToStrS to out without a temporary;
// the output paths build whole lines this way.
void AppendIntS(std::u16string& out, int32_t i);
void AppendFloatS(std::u16string& out, double x);
// The same forms as ASCII bytes, for lines that hold nothing else.
void AppendIntS(std::string& out, int32_t i);
void AppendFloatS(std::string& out, double x);
// The same written at o, which has room for kNumberChars; returns the end.
inline constexpr std::size_t kNumberChars = 24;
char* PutIntS(char* o, int32_t i);
char* PutFloatS(char* o, double x);

// Tests replace the Escape probe; returns the probe that was in place.
using EscProbe = bool (*)();
EscProbe SetEscProbe(EscProbe probe);
