// Degenerate shapes at the edges of the number line: each entity command and
// its adder probed with NaN, the infinities, ± the double nearest 1e-10 (just
// above the library's threshold, which is 1e-10 in extended precision) and
// the next double on either side of it. The command writes a line exactly
// when its adder adds a record, except where the adder puts the value into
// range.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include "tests/support/OutputCases.h"

using testsupport::Lines;
using testsupport::Out;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kTol = 1e-10;
const double kAbove = std::nextafter(1e-10, 1.0);
const double kBelow = std::nextafter(1e-10, 0.0);

// The probe values, in the order of the expectation strings below.
const std::array<double, 9> kValues{kNaN,   kInf,   -kInf,   kTol,   -kTol,
                                    kAbove, kBelow, -kAbove, -kBelow};
const std::array<const char*, 9> kValueNames{"NaN",
                                             "+inf",
                                             "-inf",
                                             "1e-10",
                                             "-1e-10",
                                             "next above 1e-10",
                                             "next below 1e-10",
                                             "-(next above)",
                                             "-(next below)"};

// One character per probe value: 'y' written or added, '-' not.
// v > 1e-10, no absolute value (a radius, an inner radius).
constexpr const char* kAboveTol = "-y-y-y---";
// |v| > 1e-10 (a flatness).
constexpr const char* kAbsAboveTol = "-yyyyy-y-";
// Not within ±1e-10, NaN included: a coordinate difference, a text direction.
constexpr const char* kNotWithin = "yyyyyy-y-";
constexpr const char* kAlways = "yyyyyyyyy";

using Call = std::function<void(TJGdata&, double)>;

struct ShapeRow {
  const char* name;
  Call command;  // the S_ command with the probe value in one place
  Call adder;    // the A_ adder with the same arguments
  const char* written;
  const char* added;  // differs from written only where the adder puts into range
};

// clang-format off
const std::vector<ShapeRow> kRows = {
    {"line dx", [](TJGdata& d, double v) { d.S_Line(0, 0, v, 0); },
     [](TJGdata& d, double v) { d.A_Line(0, 0, v, 0); }, kNotWithin, kNotWithin},
    {"line dy", [](TJGdata& d, double v) { d.S_Line(0, 0, 0, v); },
     [](TJGdata& d, double v) { d.A_Line(0, 0, 0, v); }, kNotWithin, kNotWithin},
    {"point", [](TJGdata& d, double v) { d.S_Ten(v, v); },
     [](TJGdata& d, double v) { d.A_Ten(v, v); }, kAlways, kAlways},
    {"mark scale", [](TJGdata& d, double v) { d.S_Mark(0, 0, v, 0, 1); },
     [](TJGdata& d, double v) { d.A_Mark(0, 0, v, 0, 1); }, kAlways, kAlways},
    {"circle radius", [](TJGdata& d, double v) { d.S_Circle(0, 0, v); },
     [](TJGdata& d, double v) { d.A_Circle(0, 0, v); }, kAboveTol, kAboveTol},
    {"arc radius", [](TJGdata& d, double v) { d.S_Arc(0, 0, v, 0, 90, 1, 0); },
     [](TJGdata& d, double v) { d.A_Arc(0, 0, v, 0, 90, 1, 0); }, kAboveTol, kAboveTol},
    // The adder keeps every arc: a flatness within ±1e-10 becomes 1.
    {"arc flatness", [](TJGdata& d, double v) { d.S_Arc(0, 0, 1, 0, 90, v, 0); },
     [](TJGdata& d, double v) { d.A_Arc(0, 0, 1, 0, 90, v, 0); }, kAbsAboveTol, kAlways},
    {"text direction x2", [](TJGdata& d, double v) { d.S_Text(0, 5, 5, v, 0, u"a"); },
     [](TJGdata& d, double v) { d.A_Text(0, 5, 5, v, 0, u"a"); }, kNotWithin, kNotWithin},
    {"text direction y2", [](TJGdata& d, double v) { d.S_Text(0, 5, 5, 0, v, u"a"); },
     [](TJGdata& d, double v) { d.A_Text(0, 5, 5, 0, v, u"a"); }, kNotWithin, kNotWithin},
    {"dimension line dx", [](TJGdata& d, double v) { d.S_Dim(0, 0, v, 0, 0, 0, 1, 0, u"x"); },
     [](TJGdata& d, double v) { d.A_Dim(0, 0, v, 0, 0, 0, 1, 0, u"x"); }, kNotWithin, kNotWithin},
    {"dimension direction", [](TJGdata& d, double v) { d.S_Dim(0, 0, 5, 0, 3, 3, 0, v, u"x"); },
     [](TJGdata& d, double v) { d.A_Dim(0, 0, 5, 0, 3, 3, 0, v, u"x"); }, kNotWithin, kNotWithin},
    {"solid2 dx", [](TJGdata& d, double v) { d.S_Solid2(0, 0, v, 0); },
     [](TJGdata& d, double v) { d.A_Solid2(0, 0, v, 0); }, kNotWithin, kNotWithin},
    {"solid3 P3 to P1", [](TJGdata& d, double v) { d.S_Solid3(0, 0, 5, 5, 0, v); },
     [](TJGdata& d, double v) { d.A_Solid3(0, 0, 5, 5, 0, v); }, kNotWithin, kNotWithin},
    // P4 to P3: the last fallback row, three corners P1 P2 P3 stay.
    {"solid4 P4 to P3", [](TJGdata& d, double v) { d.S_Solid4(5, 5, 10, 5, 0, 0, v, 0); },
     [](TJGdata& d, double v) { d.A_Solid4(5, 5, 10, 5, 0, 0, v, 0); }, kAlways, kAlways},
    // P3 to P1: opposite corners meet, nothing is left.
    {"solid4 P3 to P1", [](TJGdata& d, double v) { d.S_Solid4(0, 0, 5, 0, v, 0, 0, 5); },
     [](TJGdata& d, double v) { d.A_Solid4(0, 0, 5, 0, v, 0, 0, 5); }, kNotWithin, kNotWithin},
    {"solidC radius", [](TJGdata& d, double v) { d.S_SolidC(0, 0, v, 1, 0, 0, 360, 0); },
     [](TJGdata& d, double v) { d.A_SolidC(0, 0, v, 1, 0, 0, 360, 0); }, kAboveTol, kAboveTol},
    {"solidC flatness", [](TJGdata& d, double v) { d.S_SolidC(0, 0, 1, v, 0, 0, 360, 0); },
     [](TJGdata& d, double v) { d.A_SolidC(0, 0, 1, v, 0, 0, 360, 0); }, kAbsAboveTol, kAbsAboveTol},
    {"solidD radius", [](TJGdata& d, double v) { d.S_SolidD(0, 0, v, 1, 0, 0, 360, 100); },
     [](TJGdata& d, double v) { d.A_SolidD(0, 0, v, 1, 0, 0, 360, 100); }, kAboveTol, kAboveTol},
    {"solidD flatness", [](TJGdata& d, double v) { d.S_SolidD(0, 0, 1, v, 0, 0, 360, 100); },
     [](TJGdata& d, double v) { d.A_SolidD(0, 0, 1, v, 0, 0, 360, 100); }, kAbsAboveTol, kAbsAboveTol},
    // The inner radius 1 must stay below the radius: of the probes only +inf.
    {"solidO radius", [](TJGdata& d, double v) { d.S_SolidO(0, 0, v, 1, 0, 0, 360, 1); },
     [](TJGdata& d, double v) { d.A_SolidO(0, 0, v, 1, 0, 0, 360, 1); }, "-y-------", "-y-------"},
    {"solidO flatness", [](TJGdata& d, double v) { d.S_SolidO(0, 0, 2, v, 0, 0, 360, 1); },
     [](TJGdata& d, double v) { d.A_SolidO(0, 0, 2, v, 0, 0, 360, 1); }, kAbsAboveTol, kAbsAboveTol},
    {"solidO inner radius", [](TJGdata& d, double v) { d.S_SolidO(0, 0, 2, 1, 0, 0, 360, v); },
     [](TJGdata& d, double v) { d.A_SolidO(0, 0, 2, 1, 0, 0, 360, v); }, "---y-y---", "---y-y---"},
    {"solidG radius", [](TJGdata& d, double v) { d.S_SolidG(0, 0, v, 1, 0, 0, 360, 1); },
     [](TJGdata& d, double v) { d.A_SolidG(0, 0, v, 1, 0, 0, 360, 1); }, "-y-------", "-y-------"},
    {"solidG flatness", [](TJGdata& d, double v) { d.S_SolidG(0, 0, 2, v, 0, 0, 360, 1); },
     [](TJGdata& d, double v) { d.A_SolidG(0, 0, 2, v, 0, 0, 360, 1); }, kAbsAboveTol, kAbsAboveTol},
    {"solidG inner radius", [](TJGdata& d, double v) { d.S_SolidG(0, 0, 2, 1, 0, 0, 360, v); },
     [](TJGdata& d, double v) { d.A_SolidG(0, 0, 2, 1, 0, 0, 360, v); }, "---y-y---", "---y-y---"},
};
// clang-format on

}  // namespace

TEST(Shape, ProbeValuesAreNeighboursOfTheThreshold) {
  ASSERT_EQ(std::nextafter(kBelow, 1.0), kTol);
  ASSERT_EQ(std::nextafter(kTol, 1.0), kAbove);
}

TEST(Shape, EachCommandAndItsAdderAtTheEdges) {
  for (const ShapeRow& row : kRows) {
    for (size_t i = 0; i < kValues.size(); ++i) {
      SCOPED_TRACE(std::string(row.name) + " " + kValueNames[i]);
      TJGdata out;
      out.S_Init();
      row.command(out, kValues[i]);
      EXPECT_EQ(out.t_MemN > 0, row.written[i] == 'y');
      TJGdata model;
      row.adder(model, kValues[i]);
      EXPECT_EQ(model.EntN > 0, row.added[i] == 'y');
    }
  }
}

// What a caller stored is passed to the command unchanged, so a NaN flatness
// that reached a record is not written back either. A line beside them shows
// that the walk writes what it should.
TEST(Shape, NaNFlatnessInTheModelIsNotWrittenBack) {
  TJGdata d;
  d.A_Line(0, 0, 1, 0);
  d.A_Arc(0, 0, 1, 0, 90, kNaN, 0);
  d.A_SolidC(0, 0, 1, 1, 0, 0, 360, 0);
  d.A_SolidD(0, 0, 1, 1, 0, 0, 360, 0);
  d.A_SolidO(0, 0, 2, 1, 0, 0, 360, 1);
  d.A_SolidG(0, 0, 2, 1, 0, 0, 360, 1);
  ASSERT_EQ(d.EntN, 6);
  EXPECT_TRUE(std::isnan(d.EntArc[0].he));
  d.EntSldC[0].he = kNaN;
  d.EntSldE[0].he = kNaN;
  d.EntSldO[0].he = kNaN;
  d.EntSldG[0].he = kNaN;
  d.S_Init();
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  const Lines out = Out(d);
  for (const std::string& line : out) {
    const std::string word = line.substr(0, line.find(' '));
    EXPECT_TRUE(word != "ci" && word != "sc" && word != "se" && word != "so" && word != "sg")
        << line;
  }
  EXPECT_TRUE(std::find(out.begin(), out.end(), "0 0 1 0") != out.end())
      << testing::PrintToString(out);
}

// The values put into range: only a scale or flatness within ±1e-10 becomes
// 1; a NaN or an infinity stays as given.
TEST(Shape, ScaleAndFlatnessPutIntoRange) {
  for (size_t i = 0; i < kValues.size(); ++i) {
    SCOPED_TRACE(kValueNames[i]);
    const double v = kValues[i];
    const bool one = v == kBelow || v == -kBelow;
    TJGdata d;
    d.A_Mark(0, 0, v, 0, 1);
    d.A_Arc(0, 0, 1, 0, 90, v, 0);
    ASSERT_EQ(d.EntN, 2);
    for (const double got : {d.EntMark[0].bai, d.EntArc[0].he}) {
      if (one) {
        EXPECT_EQ(got, 1.0);
      } else if (std::isnan(v)) {
        EXPECT_TRUE(std::isnan(got));
      } else {
        EXPECT_EQ(got, v);
      }
    }
  }
}

TEST(Shape, NaNFlatnessWritesNothing) {
  TJGdata d;
  d.S_Init();
  d.S_Arc(0, 0, 1, 0, 90, kNaN, 0);
  d.S_SolidC(0, 0, 1, kNaN, 0, 0, 360, 0);
  d.S_SolidD(0, 0, 1, kNaN, 0, 0, 360, 0);
  d.S_SolidO(0, 0, 2, kNaN, 0, 0, 360, 1);
  d.S_SolidG(0, 0, 2, kNaN, 0, 0, 360, 1);
  EXPECT_EQ(Out(d), Lines{});
  // The mark scale is put into range only within ±1e-10: NaN is written.
  d.S_Mark(0, 0, kNaN, 0, 1);
  ASSERT_EQ(Out(d).size(), 1u);
}
