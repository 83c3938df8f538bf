// Generator of large exchange files that look like a host's selection of a
// real drawing, for the benchmarks. Everything is derived from the seed: the
// same seed, count and encoding always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jwcgen {

enum class Encoding { Cp932, Utf8 };

// What the selection looks like. Plan: about seven tenths lines, polylines
// of 2 to 8 segments, marks among the points. Drawing: per 100 entities
// picked 45 lines, 15 polylines of 4 segments, 12 texts, 8 circles, 6 arcs,
// 6 dimensions, 4 points and 4 solids, no marks.
enum class Shape { Plan, Drawing };

// How many entities of each kind went into the file; they add up to the
// count asked for. A polyline segment counts as a line.
struct Stats {
  int64_t lines = 0;      // single lines and polyline segments
  int64_t polylines = 0;  // "pl" groups
  int64_t circles = 0, arcs = 0, texts = 0, points = 0, marks = 0, dims = 0;
  int64_t solids = 0;
  int64_t Total() const { return lines + circles + arcs + texts + points + marks + dims + solids; }
};

// The file as UTF-8 without a mark, every line ended by CR LF.
std::string GenerateText(uint64_t seed, int64_t count, Stats* stats = nullptr,
                         Shape shape = Shape::Plan);

// The bytes of the file: CP932 without a mark, or UTF-8 with its mark.
// Throws std::runtime_error when a character has no CP932 form.
std::string EncodeFile(std::string_view utf8, Encoding enc);

}  // namespace jwcgen
