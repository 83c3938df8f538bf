// The number forms of IntToStrS and FloatToStrS written straight into a
// line, without a temporary: the output paths build whole lines this way.
// And the distance of two points, which a dimension measures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

void AppendIntS(std::u16string& out, int32_t i);
void AppendFloatS(std::u16string& out, double x);
// The same forms as ASCII bytes, for lines that hold nothing else.
void AppendIntS(std::string& out, int32_t i);
void AppendFloatS(std::string& out, double x);
// The same written at o, which has room for kNumberChars; returns the end.
inline constexpr std::size_t kNumberChars = 24;
char* PutIntS(char* o, int32_t i);
char* PutFloatS(char* o, double x);

double PointDist(double x1, double y1, double x2, double y2);
