// Writing the model back: S_EntAll, S_EntAllp and S_EntAllKept, the
// attribute commands of each kind, the overrides, the Escape polls and the
// polyline grouping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/fields/MyFunc.h>
#include "fields/Escape.h"
#include "tests/Probe.h"
#include "tests/support/Support.h"

namespace {

using P = TJGdataProbe;
using Lines = std::vector<std::string>;
using Build = std::function<void(TJGdata&)>;

// Only the first t_MemN entries count as output. The size of t_Mem is not consulted, so whatever
// may lie past the count stays out of the comparison.
Lines Out(const TJGdata& d) {
  Lines out;
  for (int32_t i = 0; i < d.t_MemN; ++i)
    out.push_back(testsupport::ToUtf8(d.t_Mem[static_cast<size_t>(i)]));
  return out;
}

// The arguments stand in the order the commands are expected: Att(2, 11, 3, 4, 5, 1) on a line
// gives lg2, lyB, lc3, lt4, lw5 and z1. Groups and layers are written as one hexadecimal digit,
// hence B for 11. The first member of the record is left at 0.
TJwwEntAttr Att(int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid, int32_t attr) {
  return TJwwEntAttr{0, lgrp, lay, col, ltp, wid, attr};
}

// The slot that AppendEnt returns is filled by assignment, so the index entry and the record come
// from one call. Kind, array and counter must belong together: the template accepts a mismatched
// set, and the index would then point into another kind's records.
template <class Rec>
void Add(TJGdata& d, int32_t yn, std::vector<Rec>& arr, int32_t& n, Rec r) {
  P::AppendEnt(d, yn, arr, n) = std::move(r);
}

// Only a crv above 0 makes the line part of a polyline. With 0 or a negative number it is written
// as a plain line, without pl and #.
void AddLine(TJGdata& d, TJwwEntAttr at, int32_t crv, double x1, double y1, double x2, double y2) {
  Add(d, KIND_LINE, d.EntLine, d.EntLineN, TJwwEntLine{at, crv, x1, y1, x2, y2});
}

void AddPnt(TJGdata& d, TJwwEntAttr at, double x, double y) {
  Add(d, KIND_PNT, d.EntPnt, d.EntPntN, TJwwEntPnt{at, x, y});
}

void AddCirc(TJGdata& d, TJwwEntAttr at, double x, double y, double r) {
  Add(d, KIND_CIRC, d.EntCirc, d.EntCircN, TJwwEntCircle{at, x, y, r});
}

// Entities shared by several tables: layer group 2, layer 11 (B).
void Line0(TJGdata& d) { AddLine(d, Att(2, 11, 3, 4, 5, 0), 0, 1, 2, 3, 4); }
// The line type 4 appears in no expected output: points have a pen (pn9) and a width (lw7) but no
// lt command.
void Pnt0(TJGdata& d) { AddPnt(d, Att(2, 11, 9, 4, 7, 0), 3, -4); }
// Color 255 is a decoy here. The pen is 3, so the expected line is a bare lc3; the RGB value is
// written only beside pen 10.
void Sld2_0(TJGdata& d) {
  Add(d, KIND_SLD2, d.EntSld2, d.EntSld2N, TJwwEntSld2{Att(2, 11, 3, 1, 6, 0), 255, 0, 0, 1, 1});
}
// Pen 10 brings the record's Color into the output as lc10 65280. The width 6 must not show, since
// this kind writes no lw line.
void Sld3_10(TJGdata& d) {
  Add(d, KIND_SLD3, d.EntSld3, d.EntSld3N,
      TJwwEntSld3{Att(2, 11, 10, 1, 6, 0), 65280, 0, 0, 1, 0, 0, 1});
}
// Text type 5 is written as cn5 alone, so the sizes 2.5, 3 and 0.5 and the colour 6 stay hidden.
// They appear when the type has to become free, as in cn0 2.5 3 0.5 6, or with the colour replaced
// when a6 is given.
void Text0(TJGdata& d) {
  TJwwEntText t;
  t.att = Att(2, 11, 6, 9, 9, 2);
  t.no = 3;
  t.cc = 4;
  t.cn = 5;
  t.mw = 2.5;
  t.mh = 3;
  t.md = 0.5;
  t.x1 = 1;
  t.y1 = 2;
  t.x2 = 1;
  t.y2 = 0;
  t.fo = u"Arial";
  t.st = u"hi";
  Add(d, KIND_TEXT, d.EntText, d.EntTextN, t);
}
// The dimension, its line and its text carry different numbers on purpose, so each expected
// command shows which of the three it came from: lc8 is the dimension's pen, lc5 the line's, and
// the 7 at the end of cn0 2 2.5 0 7 the text's.
void Dim0(TJGdata& d) {
  TJwwEntDim m;
  m.att = Att(2, 11, 8, 8, 8, 4);
  // From 0,0 to 3,4 the length is the square root of 9 + 16, exactly 5, so the blank text below
  // comes out as "5 without any rounding to allow for.
  m.lin = TJwwEntLine{Att(0, 0, 5, 2, 3, 0), 0, 0, 0, 3, 4};
  m.txt.att = Att(0, 0, 7, 1, 0, 0);
  m.txt.no = 2;
  m.txt.cn = 0;
  m.txt.mw = 2;
  m.txt.mh = 2.5;
  m.txt.md = 0;
  m.txt.cc = 1;
  m.txt.fo = u"F";
  m.txt.st = u" ";
  m.txt.x1 = 0;
  m.txt.y1 = 1;
  m.txt.x2 = 1;
  m.txt.y2 = 0;
  Add(d, KIND_DIM, d.EntDim, d.EntDimN, m);
}

// S_EntAll and S_EntAllp write nothing for a block, not even its layer, which is why its cases
// need separate lines for S_EntAllKept.
void Blk0(TJGdata& d) {
  Add(d, KIND_BLK, d.EntBlk, d.EntBlkN, TJwwEntBlk{Att(2, 11, 3, 1, 0, 1), 1, 1, u"B"});
}

using Walk = TJGdata::TWriteBack (TJGdata::*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                              int32_t, int32_t);
// Each of the three names is overloaded, with eight numbers or with a TOverrides. The type Walk
// picks the overload; with auto these initialisers would not compile.
constexpr Walk kEntAll = &TJGdata::S_EntAll, kEntAllp = &TJGdata::S_EntAllp,
               kEntAllKept = &TJGdata::S_EntAllKept;
// Keep this order the same as in kNamedWalks: the override test pairs the two arrays by position.
constexpr Walk kWalks[] = {kEntAll, kEntAllp, kEntAllKept};
const char* WalkName(Walk w) {
  if (w == kEntAll) return "S_EntAll";
  return w == kEntAllp ? "S_EntAllp" : "S_EntAllKept";
}

// The Escape probe of these tests: counts its calls, notes a mark taken from
// the model at each call, and reports Escape from call number fireAt on.
struct EscLog {
  int calls = 0;
  int fireAt = 0;  // 0: never
  // Left empty, calls are still counted but marks stays empty.
  std::function<int()> mark;
  std::vector<int> marks;
};
// The probe takes no argument, so it finds its log through this pointer. There is one log at a
// time: scopes must not be nested, because the inner one would leave the pointer null for the
// outer.
EscLog* gEsc = nullptr;

// The call is counted before it is compared, so fireAt 3 answers no twice and yes from the third
// call on. The mark is taken before the answer, and therefore shows the model as the walk had left
// it when it asked.
bool LoggingProbe() {
  if (gEsc == nullptr) return false;
  ++gEsc->calls;
  if (gEsc->mark) gEsc->marks.push_back(gEsc->mark());
  return gEsc->fireAt > 0 && gEsc->calls >= gEsc->fireAt;
}

// Installs the probe for one test and puts the previous one back.
class EscScope {
 public:
  // The log is held by address and must outlive the scope. The tests declare model, log and scope
  // in that order, so they are destroyed in reverse and neither the probe nor its mark meets a
  // dead object.
  explicit EscScope(EscLog& log) : old_(SetEscProbe(&LoggingProbe)) { gEsc = &log; }
  ~EscScope() {
    gEsc = nullptr;
    SetEscProbe(old_);
  }
  // A copy would clear gEsc and put the old probe back while the first scope is still in use.
  EscScope(const EscScope&) = delete;
  EscScope& operator=(const EscScope&) = delete;

 private:
  EscProbe old_;
};

// Counts within the first t_MemN lines only, as Out does. Callers looking for points pass the
// prefix with its blank, "pt ", to match the command and its operands.
int CountPrefix(const TJGdata& d, const std::u16string& prefix) {
  return static_cast<int>(
      std::count_if(d.t_Mem.begin(), d.t_Mem.begin() + d.t_MemN,
                    [&](const std::u16string& s) { return s.starts_with(prefix); }));
}

// For a1 to a7, -1 keeps the entity's own value. a8 has no such value and starts at 0: it matters
// only where a3 imposes pen 10 on a solid.
struct Overrides {
  int32_t a1 = -1, a2 = -1, a3 = -1, a4 = -1, a5 = -1, a6 = -1, a7 = -1, a8 = 0;
};

// A fresh object with the model built, width lines on, output state reset.
Lines RunWalk(Walk walk, const Build& build, const Overrides& o = {}) {
  TJGdata d;
  build(d);
  d.WidF = true;
  // S_Init comes after the build and before the walk. It leaves no group, layer or pen in force,
  // so the first entity writes all its attributes, even lg0 and ly0 where these equal the current
  // ones.
  d.S_Init();
  // With fireAt at 0 this log never reports Escape, so the lines compared are those of a complete
  // walk.
  EscLog log;
  EscScope scope(log);
  (d.*walk)(o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7, o.a8);
  return Out(d);
}

// ---------------------------------------------------------------------------
// Each kind with its own attributes. The closing lg0/ly0 follow because the
// current layer group and layer are 0 and the entities sit in 2 and B.

// kept: what S_EntAllKept writes where it differs; empty when it does not.
struct KindCase {
  const char* name;
  Build build;
  Lines expected;
  Lines kept = {};
};

// An empty kept means "the same as expected". A case in which S_EntAllKept should write nothing at
// all therefore cannot be stated in these tables.
const Lines& Expected(Walk walk, const Lines& expected, const Lines& kept) {
  return walk == kEntAllKept && !kept.empty() ? kept : expected;
}

// The flags are bits, each with its own command before the coordinates: 1 gives z1, 2 z2, 4 z3, 8
// z4 and 16 z5. A value of 3 gives z1 and then z2. Every row also ends with the closing commands,
// unless the current group and layer are already in force.
const KindCase kKindCases[] = {
    {"line",
     [](TJGdata& d) { AddLine(d, Att(2, 11, 3, 4, 5, 1), 0, 1, 2, 3, 4.5); },
     {"lg2", "lyB", "lc3", "lt4", "lw5", "z1", "1 2 3 4.5", "lg0", "ly0"}},
    {"line with a negative curve number",
     [](TJGdata& d) { AddLine(d, Att(2, 11, 3, 4, 5, 1), -3, 1, 2, 3, 4.5); },
     {"lg2", "lyB", "lc3", "lt4", "lw5", "z1", "1 2 3 4.5", "lg0", "ly0"}},
    {"circle",
     [](TJGdata& d) { AddCirc(d, Att(2, 11, 7, 2, 0, 0), 10, -5, 2.5); },
     {"lg2", "lyB", "lc7", "lt2", "lw0", "ci 10 -5 2.5", "lg0", "ly0"}},
    {"arc",
     [](TJGdata& d) {
       Add(d, KIND_ARC, d.EntArc, d.EntArcN,
           TJwwEntArc{Att(2, 11, 3, 4, 5, 0), 0, 0, 10, 0, 90, 0.5, 30});
     },
     {"lg2", "lyB", "lc3", "lt4", "lw5", "ci 0 0 10 0 90 0.5 30", "lg0", "ly0"}},
    // No colour, line type or width: the text type carries the colour.
    {"text",
     Text0,
     {"lg2", "lyB", "cn5", "cc4", "cn\"$Arial", "z2", "cr 1 2 1 0 \"hi", "lg0", "ly0"}},
    {"point", Pnt0, {"lg2", "lyB", "pn9", "lw7", "pt 3 -4", "lg0", "ly0"}},
    {"mark",
     [](TJGdata& d) {
       Add(d, KIND_MARK, d.EntMark, d.EntMarkN,
           TJwwEntMark{Att(2, 11, 4, 1, 0, 16), 1, 1, 2, 45, 3});
     },
     {"lg2", "lyB", "pn4", "lw0", "z5", "pt 1 1 2 45 3", "lg0", "ly0"}},
    // Group, layer and flags from the dimension, pen from its line, text
    // settings from its text; a blank text becomes the line's length.
    // Kept: the line and the value each after their own layer, pen and
    // marks, inside the group.
    {"dimension",
     Dim0,
     {"lg2", "lyB", "lc5", "lt2", "lw3", "cn0 2 2.5 0 7", "cc1", "cn\"$F", "z3", "msg", "0 0 3 4",
      "cs 0 1 1 0 \"5", "lg0", "ly0"},
     {"msg", "lg0", "ly0", "lc5", "lt2", "lw3", "0 0 3 4", "lg2", "lyB", "lc8", "lt8", "lw8",
      "cn0 2 2.5 0 7", "cc1", "cn\"$F", "z3", "cs 0 1 1 0 \"5", "lg0", "ly0"}},
    {"block",
     Blk0,
     {"lg0", "ly0"},
     {"lg2", "lyB", "lc3", "lt1", "lw0", "z1", "BL 1 1 B", "lg0", "ly0"}},
    {"two-point solid", Sld2_0, {"lg2", "lyB", "lc3", "lw6", "sl 0 0 1 1", "lg0", "ly0"}},
    // Own colour 10: the record's Color through S_SCol; no width command.
    {"three-point solid", Sld3_10, {"lg2", "lyB", "lc10 65280", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
    {"four-point solid",
     [](TJGdata& d) {
       // The flag value 8 is the fourth bit, hence z4. Color 300 follows pen 10, and the width 6
       // is not written, as with the three-point solid.
       Add(d, KIND_SLD4, d.EntSld4, d.EntSld4N,
           TJwwEntSld4{Att(2, 11, 10, 1, 6, 8), 300, 0, 0, 2, 0, 2, 2, 0, 2});
     },
     {"lg2", "lyB", "lc10 300", "z4", "sl 0 0 2 0 2 2 0 2", "lg0", "ly0"}},
    {"circular solid C",
     [](TJGdata& d) {
       Add(d, KIND_SLDC, d.EntSldC, d.EntSldCN,
           TJwwEntSldC{Att(2, 11, 2, 1, 9, 0), 0, 1, 2, 3, 1, 0, 0, 360, 5});
     },
     {"lg2", "lyB", "lc2", "sc 1 2 3 1 0 0 360 5", "lg0", "ly0"}},
    {"circular solid E has a width",
     [](TJGdata& d) {
       // The record type is the one used for the sc solid above. Only the kind in the index makes
       // the walk write se instead of sc and add the width.
       Add(d, KIND_SLDE, d.EntSldE, d.EntSldEN,
           TJwwEntSldC{Att(2, 11, 4, 1, 8, 0), 0, 1, 2, 3, 0.5, 10, 20, 30, 100});
     },
     {"lg2", "lyB", "lc4", "lw8", "se 1 2 3 0.5 10 20 30 100", "lg0", "ly0"}},
    {"circular solid O",
     [](TJGdata& d) {
       Add(d, KIND_SLDO, d.EntSldO, d.EntSldON,
           TJwwEntSldD{Att(2, 11, 10, 1, 9, 0), 1, 0, 0, 3, 1, 0, 0, 360, 1});
     },
     {"lg2", "lyB", "lc10 1", "so 0 0 3 1 0 0 360 1", "lg0", "ly0"}},
    {"circular solid G",
     [](TJGdata& d) {
       Add(d, KIND_SLDG, d.EntSldG, d.EntSldGN,
           TJwwEntSldD{Att(2, 11, 6, 1, 4, 0), 0, 5, 5, 2, 1, 0, 90, 180, 0.5});
     },
     {"lg2", "lyB", "lc6", "sg 5 5 2 1 0 90 180 0.5", "lg0", "ly0"}},
    {"kind 0, 16, -1 and 99 write nothing",
     [](TJGdata& d) {
       // AddEntNo adds an index entry without any record. A walk has to pass over kinds it does
       // not know and still reach its closing commands.
       for (int32_t yn : {0, 16, -1, 99}) AddEntNo(d, yn, 0);
     },
     {"lg0", "ly0"}},
    {"empty model", [](TJGdata&) {}, {"lg0", "ly0"}},
    {"bz first when it was read",
     [](TJGdata& d) {
       d.Zusun = true;
       Pnt0(d);
     },
     {"bz", "lg2", "lyB", "pn9", "lw7", "pt 3 -4", "lg0", "ly0"}},
    // Suppression leaves only the flags of the second line before it.
    {"repeated attributes",
     [](TJGdata& d) {
       // The pen commands are held back when nothing changed, the flags are not: 1 gives z1 here,
       // and 3 gives both z1 and z2 on the next line. No closing commands follow, as group 0 and
       // layer 0 are in force already.
       AddLine(d, Att(0, 0, 1, 1, 0, 1), 0, 0, 0, 1, 0);
       AddLine(d, Att(0, 0, 1, 1, 0, 3), 0, 1, 0, 2, 0);
     },
     {"lg0", "ly0", "lc1", "lt1", "lw0", "z1", "0 0 1 0", "z1", "z2", "1 0 2 0"}},
    {"zero-length line keeps its attributes",
     [](TJGdata& d) { AddLine(d, Att(1, 1, 2, 1, 0, 0), 0, 5, 5, 5, 5); },
     {"lg1", "ly1", "lc2", "lt1", "lw0", "lg0", "ly0"}},
    {"closing follows the current layer",
     [](TJGdata& d) {
       // The line sits in group 2, which is now also the current group, so the closing writes only
       // ly3.
       d.CurLGrp = 2;
       d.CurLay = 3;
       Line0(d);
     },
     {"lg2", "lyB", "lc3", "lt4", "lw5", "1 2 3 4", "ly3"}},
    {"index entries past the records are skipped",
     [](TJGdata& d) {
       // One point exists, as record 0. The entries added after it are one past the points, below
       // the first line, and the first of no circles at all: each must be skipped before a record
       // is read.
       Pnt0(d);
       AddEntNo(d, KIND_PNT, 1);
       AddEntNo(d, KIND_LINE, -1);
       AddEntNo(d, KIND_CIRC, 0);
     },
     {"lg2", "lyB", "pn9", "lw7", "pt 3 -4", "lg0", "ly0"}},
};

// Without curve lines S_EntAllp writes exactly what S_EntAll writes.
TEST(WriteBack, EachKindWithItsOwnAttributes) {
  for (Walk walk : kWalks) {
    for (const KindCase& c : kKindCases) {
      SCOPED_TRACE(std::string(WalkName(walk)) + ": " + c.name);
      EXPECT_EQ(RunWalk(walk, c.build), Expected(walk, c.expected, c.kept));
    }
  }
}

TEST(WriteBack, WidthLinesOnlyWhenWidthWasRead) {
  TJGdata d;
  // The line has width 5 and WidF keeps its initial value, so lw5 must be missing between lt4 and
  // the coordinates.
  Line0(d);
  d.S_Init();
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(Out(d), (Lines{"lg2", "lyB", "lc3", "lt4", "1 2 3 4", "lg0", "ly0"}));
}

TEST(WriteBack, SecondCallWritesEveryEntityAgain) {
  TJGdata d;
  Pnt0(d);
  d.WidF = true;
  d.S_Init();
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  // S_Init is not called in between, so the output state carries over. The first call closed with
  // lg0 and ly0, so lg2 and lyB are needed again, while pn9 and lw7 are still in force and are not
  // repeated.
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(Out(d), (Lines{"lg2", "lyB", "pn9", "lw7", "pt 3 -4", "lg0", "ly0", "lg2", "lyB",
                           "pt 3 -4", "lg0", "ly0"}));
}

// ---------------------------------------------------------------------------
// Overrides.

struct OverrideCase {
  const char* name;
  Build build;
  // Members not named in a row keep their defaults: {.a3 = 10, .a8 = 255} leaves a1, a2 and a4 to
  // a7 at -1.
  Overrides o;
  Lines expected;
  Lines kept = {};  // as in KindCase
};

// Two rules for keeping a value are tested. A group or layer is imposed only from 0 to 15, so 16
// and -2 keep the entity's own. For pen, line type and width only -1 keeps: -2 goes through,
// giving lc-2 for a pen and lw0 for a width. Imposing group 0 also shortens the closing to ly0,
// because lg0 is then in force already.
const OverrideCase kOverrideCases[] = {
    {"a1 16 keeps the group",
     Line0,
     {.a1 = 16},
     {"lg2", "lyB", "lc3", "lt4", "lw5", "1 2 3 4", "lg0", "ly0"}},
    {"a1 -2 keeps the group",
     Line0,
     {.a1 = -2},
     {"lg2", "lyB", "lc3", "lt4", "lw5", "1 2 3 4", "lg0", "ly0"}},
    {"a1 0 imposes group 0",
     Line0,
     {.a1 = 0},
     {"lg0", "lyB", "lc3", "lt4", "lw5", "1 2 3 4", "ly0"}},
    {"a1 15 imposes group F",
     Pnt0,
     {.a1 = 15},
     {"lgF", "lyB", "pn9", "lw7", "pt 3 -4", "lg0", "ly0"}},
    {"a2 16 keeps the layer",
     Line0,
     {.a2 = 16},
     {"lg2", "lyB", "lc3", "lt4", "lw5", "1 2 3 4", "lg0", "ly0"}},
    {"a2 0 imposes layer 0",
     Line0,
     {.a2 = 0},
     {"lg2", "ly0", "lc3", "lt4", "lw5", "1 2 3 4", "lg0", "ly0"}},
    {"a3 -2 on a line",
     Line0,
     {.a3 = -2},
     {"lg2", "lyB", "lc-2", "lt4", "lw5", "1 2 3 4", "lg0", "ly0"}},
    {"a3 -2 on a point", Pnt0, {.a3 = -2}, {"lg2", "lyB", "pn-2", "lw7", "pt 3 -4", "lg0", "ly0"}},
    {"a3 10 a8 255 on a solid",
     Sld2_0,
     {.a3 = 10, .a8 = 255},
     {"lg2", "lyB", "lc10 255", "lw6", "sl 0 0 1 1", "lg0", "ly0"}},
    {"a3 10 a8 255 on a solid of own colour 10",
     Sld3_10,
     {.a3 = 10, .a8 = 255},
     {"lg2", "lyB", "lc10 255", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
    {"a3 10 on a line",
     Line0,
     {.a3 = 10, .a8 = 255},
     {"lg2", "lyB", "lc10", "lt4", "lw5", "1 2 3 4", "lg0", "ly0"}},
    {"a3 10 on a point",
     Pnt0,
     {.a3 = 10, .a8 = 255},
     {"lg2", "lyB", "pn10", "lw7", "pt 3 -4", "lg0", "ly0"}},
    {"a3 10 on a dimension",
     Dim0,
     {.a3 = 10, .a8 = 255},
     {"lg2", "lyB", "lc10", "lt2", "lw3", "cn0 2 2.5 0 7", "cc1", "cn\"$F", "z3", "msg", "0 0 3 4",
      "cs 0 1 1 0 \"5", "lg0", "ly0"},
     {"msg", "lg0", "ly0", "lc10", "lt2", "lw3", "0 0 3 4", "lg2", "lyB", "lt8", "lw8",
      "cn0 2 2.5 0 7", "cc1", "cn\"$F", "z3", "cs 0 1 1 0 \"5", "lg0", "ly0"}},
    {"a1 a2 a3 a4 a5 on a block",
     Blk0,
     {.a1 = 1, .a2 = 2, .a3 = 5, .a4 = 2, .a5 = 3},
     {"lg0", "ly0"},
     {"lg1", "ly2", "lc5", "lt2", "lw3", "z1", "BL 1 1 B", "lg0", "ly0"}},
    {"a3 5 on a solid of own colour 10",
     Sld3_10,
     {.a3 = 5},
     {"lg2", "lyB", "lc5", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
    {"a3 10 with a8 out of range",
     Sld2_0,
     {.a3 = 10, .a8 = -5},
     {"lg2", "lyB", "lc10 0", "lw6", "sl 0 0 1 1", "lg0", "ly0"}},
    {"a8 alone changes nothing",
     Sld2_0,
     {.a8 = 255},
     {"lg2", "lyB", "lc3", "lw6", "sl 0 0 1 1", "lg0", "ly0"}},
    {"a3 leaves texts alone",
     Text0,
     {.a3 = 4, .a4 = 2, .a5 = 3},
     {"lg2", "lyB", "cn5", "cc4", "cn\"$Arial", "z2", "cr 1 2 1 0 \"hi", "lg0", "ly0"}},
    {"a4 on a line",
     Line0,
     {.a4 = 7},
     {"lg2", "lyB", "lc3", "lt7", "lw5", "1 2 3 4", "lg0", "ly0"}},
    {"a4 leaves points alone",
     Pnt0,
     {.a4 = 7},
     {"lg2", "lyB", "pn9", "lw7", "pt 3 -4", "lg0", "ly0"}},
    {"a5 on a line",
     Line0,
     {.a5 = 12},
     {"lg2", "lyB", "lc3", "lt4", "lw12", "1 2 3 4", "lg0", "ly0"}},
    {"a5 on a point", Pnt0, {.a5 = 12}, {"lg2", "lyB", "pn9", "lw12", "pt 3 -4", "lg0", "ly0"}},
    {"a5 on a two-point solid",
     Sld2_0,
     {.a5 = 12},
     {"lg2", "lyB", "lc3", "lw12", "sl 0 0 1 1", "lg0", "ly0"}},
    {"a5 leaves a three-point solid alone",
     Sld3_10,
     {.a5 = 12},
     {"lg2", "lyB", "lc10 65280", "sl 0 0 1 0 0 1", "lg0", "ly0"}},
    {"a5 -2 is no keep value",
     Line0,
     {.a5 = -2},
     {"lg2", "lyB", "lc3", "lt4", "lw0", "1 2 3 4", "lg0", "ly0"}},
    {"a6 3 makes the text type free",
     Text0,
     {.a6 = 3},
     {"lg2", "lyB", "cn0 2.5 3 0.5 3", "cc4", "cn\"$Arial", "z2", "cr 1 2 1 0 \"hi", "lg0", "ly0"}},
    {"a6 and a7 on a dimension",
     Dim0,
     {.a6 = 3, .a7 = 6},
     {"lg2", "lyB", "lc5", "lt2", "lw3", "cn0 2 2.5 0 3", "cc6", "cn\"$F", "z3", "msg", "0 0 3 4",
      "cs 0 1 1 0 \"5", "lg0", "ly0"},
     {"msg", "lg0", "ly0", "lc5", "lt2", "lw3", "0 0 3 4", "lg2", "lyB", "lc8", "lt8", "lw8",
      "cn0 2 2.5 0 3", "cc6", "cn\"$F", "z3", "cs 0 1 1 0 \"5", "lg0", "ly0"}},
    {"a7 2 on a text",
     Text0,
     {.a7 = 2},
     {"lg2", "lyB", "cn5", "cc2", "cn\"$Arial", "z2", "cr 1 2 1 0 \"hi", "lg0", "ly0"}},
    {"a7 9 is out of range",
     Text0,
     {.a7 = 9},
     {"lg2", "lyB", "cn5", "cc0", "cn\"$Arial", "z2", "cr 1 2 1 0 \"hi", "lg0", "ly0"}},
};

// The same walks with the overrides named.
using NamedWalk = TJGdata::TWriteBack (TJGdata::*)(const linecolor::TOverrides&);
// The member type selects the TOverrides overloads, as Walk selects those with eight numbers.
constexpr NamedWalk kNamedWalks[] = {&TJGdata::S_EntAll, &TJGdata::S_EntAllp,
                                     &TJGdata::S_EntAllKept};

// Repeats the steps of RunWalk with each number assigned to a named member. A mix-up of two names
// would show: on the dimension, a6 = 3 and a7 = 6 must give cn0 2 2.5 0 3 and cc6, not the
// reverse.
Lines RunNamed(NamedWalk walk, const Build& build, const Overrides& o) {
  TJGdata d;
  build(d);
  d.WidF = true;
  d.S_Init();
  (d.*walk)({.LGrp = o.a1,
             .Lay = o.a2,
             .Col = o.a3,
             .Ltp = o.a4,
             .Wid = o.a5,
             .TextCol = o.a6,
             .TextBase = o.a7,
             .SolidRGB = o.a8});
  return Out(d);
}

TEST(WriteBack, Overrides) {
  for (size_t w = 0; w < std::size(kWalks); ++w) {
    for (const OverrideCase& c : kOverrideCases) {
      SCOPED_TRACE(std::string(WalkName(kWalks[w])) + ": " + c.name);
      const Lines& expected = Expected(kWalks[w], c.expected, c.kept);
      EXPECT_EQ(RunWalk(kWalks[w], c.build, c.o), expected);
      // Both forms of the call are held to the same lines, so neither can drift from the other
      // unnoticed.
      EXPECT_EQ(RunNamed(kNamedWalks[w], c.build, c.o), expected) << "named";
    }
  }
  // Named, a member left out keeps each entity's own value.
  TJGdata d;
  // The dimension is used because it writes layer, pen, line type, width and text settings at
  // once, so a wrong default in nearly any member would change its lines.
  Dim0(d);
  d.WidF = true;
  d.S_Init();
  d.S_EntAllKept();
  EXPECT_EQ(Out(d), RunWalk(kEntAllKept, Dim0));
}

// ---------------------------------------------------------------------------
// Escape.

// 250 points; the mark of each poll is the number of points written so far.
TEST(WriteBack, PollsBeforeEveryHundredthEntity) {
  for (Walk walk : kWalks) {
    SCOPED_TRACE(WalkName(walk));
    TJGdata d;
    // The points share one set of attributes and differ only in x. Each adds exactly one "pt "
    // line, so the mark of a poll equals the index position reached.
    for (int k = 0; k < 250; ++k) AddPnt(d, Att(0, 0, 1, 1, 0, 0), k, 0);
    d.S_Init();
    EscLog log;
    log.mark = [&d] { return CountPrefix(d, u"pt "); };
    EscScope scope(log);
    EXPECT_EQ((d.*walk)(-1, -1, -1, -1, -1, -1, -1, 0), TJGdata::TWriteBack::Written);
    EXPECT_EQ(log.calls, 3);
    // Polls fall at positions 0, 100 and 200, each before the entity there is written. A poll
    // placed after the entity would give 1, 101 and 201.
    EXPECT_EQ(log.marks, (std::vector<int>{0, 100, 200}));
    EXPECT_EQ(CountPrefix(d, u"pt "), 250);
  }
}

TEST(WriteBack, EmptyModelDoesNotPoll) {
  for (Walk walk : kWalks) {
    SCOPED_TRACE(WalkName(walk));
    TJGdata d;
    d.S_Init();
    EscLog log;
    // Any poll at all would stop the walk here. The count of 0 below shows that an empty index is
    // never polled, not merely that Escape was ignored.
    log.fireAt = 1;
    EscScope scope(log);
    (d.*walk)(-1, -1, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(log.calls, 0);
    // The closing commands do not depend on there being entities: after S_Init no group or layer
    // is in force, so both are written.
    EXPECT_EQ(Out(d), (Lines{"lg0", "ly0"}));
  }
}

// The stop empties the buffer, opening commands included; the closing
// commands then write only what differs from the state last written.
struct EscCase {
  const char* name;
  int32_t lgrp, lay;  // of the 150 points
  int fireAt;         // poll 1 is at position 0, poll 2 at 100
  Lines expected;
};

// The current group and layer are 0. At poll 2 a hundred points have been written, so with points
// in group 5 and layer 6 those are in force and both closing lines are needed; with group 0 and
// layer 6 only ly0 is. At poll 1 no point has been written yet and the opening commands still
// hold, so nothing follows.
const EscCase kEscCases[] = {
    {"at the start, current layer in force", 0, 0, 1, {}},
    {"at 100, current layer in force", 0, 0, 2, {}},
    {"at 100, another layer group in force", 5, 6, 2, {"lg0", "ly0"}},
    {"at 100, another layer in force", 0, 6, 2, {"ly0"}},
    {"at the start, other entities", 5, 6, 1, {}},
};

TEST(WriteBack, EscapeEmptiesTheBuffer) {
  for (Walk walk : kWalks) {
    for (const EscCase& c : kEscCases) {
      SCOPED_TRACE(std::string(WalkName(walk)) + ": " + c.name);
      TJGdata d;
      // With Zusun set, bz is due ahead of the entities. No expected list contains it, so the stop
      // has to remove it too.
      d.Zusun = true;
      for (int k = 0; k < 150; ++k) AddPnt(d, Att(c.lgrp, c.lay, 1, 1, 0, 0), k, 0);
      d.S_Init();
      d.SendMem(u"hd");
      // These two calls put the current group and layer in force, as well as into the buffer. The
      // stop clears the buffer but not that state, which is why some cases expect no lines at all.
      d.S_LGrp(d.CurLGrp);
      d.S_Lay(d.CurLay);
      EscLog log;
      log.fireAt = c.fireAt;
      EscScope scope(log);
      EXPECT_EQ((d.*walk)(-1, -1, -1, -1, -1, -1, -1, 0), TJGdata::TWriteBack::Escaped);
      // The walk asks no more once it has been told to stop, in whichever pass that happens.
      EXPECT_EQ(log.calls, c.fireAt);
      EXPECT_EQ(Out(d), c.expected);
    }
  }
}

TEST(WriteBack, EscapeBeforeAnyOutputLeavesForcedClosing) {
  for (Walk walk : kWalks) {
    SCOPED_TRACE(WalkName(walk));
    TJGdata d;
    d.CurLGrp = 3;
    d.CurLay = 4;
    Pnt0(d);
    // No opening commands follow S_Init this time and the stop comes before the first entity.
    // Nothing is in force, so the closing must write both lines even though the buffer was just
    // emptied.
    d.S_Init();
    EscLog log;
    log.fireAt = 1;
    EscScope scope(log);
    (d.*walk)(-1, -1, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(Out(d), (Lines{"lg3", "ly4"}));
  }
}

// ---------------------------------------------------------------------------
// S_EntAllKept where a model built in code is not one the reader gives.

// A model and the lines one walk writes for it.
struct ModelCase {
  const char* name;
  Build build;
  Lines expected;
};

// Group 0 and layer 0 are also a new model's current ones, so lists built on this end without
// closing commands.
const TJwwEntAttr kPlain = Att(0, 0, 1, 1, 0, 0);

const ModelCase kKeptCases[] = {
    {"a polyline split by a circle comes back at its first line",
     [](TJGdata& d) {
       // The block stands where its first line stood, and the circle follows it although it comes
       // second in the index. S_EntAllp does the reverse with such a model: it writes the circle
       // first and all polylines after it.
       AddLine(d, kPlain, 2, 0, 0, 1, 0);
       AddCirc(d, Att(0, 0, 3, 1, 0, 0), 0, 0, 1);
       AddLine(d, Att(0, 0, 1, 1, 0, 1), 2, 2, 0, 3, 0);
     },
     {"lg0", "ly0", "lc1", "lt1", "lw0", "pl", "0 0 1 0", "z1", "2 0 3 0", "#", "lc3", "ci 0 0 1"}},
    {"numbers out of order are gathered",
     [](TJGdata& d) {
       // The blocks follow the first appearance of each number: 70000, then 4465, then 70001.
       // S_EntAllp would put them in rising order and start with 4465.
       AddLine(d, kPlain, 70000, 0, 0, 1, 0);
       AddLine(d, kPlain, 4465, 0, 1, 1, 1);
       AddLine(d, kPlain, 70001, 0, 2, 1, 2);
       AddLine(d, kPlain, 4465, 0, 3, 1, 3);
       AddLine(d, kPlain, 70000, 0, 4, 1, 4);
     },
     {"lg0", "ly0", "lc1", "lt1", "lw0", "pl", "0 0 1 0", "0 4 1 4", "#", "pl", "0 1 1 1",
      "0 3 1 3", "#", "pl", "0 2 1 2", "#"}},
    // Its colour line would end the polyline on reading anyway.
    {"a line of another pen starts another polyline",
     [](TJGdata& d) {
       // The new pen closes the block, so lc5 stands between # and the next pl. S_EntAllp writes
       // such a colour change inside the block instead.
       AddLine(d, kPlain, 1, 0, 0, 1, 0);
       AddLine(d, Att(0, 0, 5, 1, 0, 0), 1, 1, 0, 2, 0);
     },
     {"lg0", "ly0", "lc1", "lt1", "lw0", "pl", "0 0 1 0", "#", "lc5", "pl", "1 0 2 0", "#"}},
    {"the marks of a line of length 0 go with it",
     [](TJGdata& d) {
       // The line itself is not written, so its z1 must not be either: left behind, it would stand
       // directly before the circle.
       AddLine(d, Att(0, 0, 1, 1, 0, 1), 0, 5, 5, 5, 5);
       AddCirc(d, kPlain, 0, 0, 1);
     },
     {"lg0", "ly0", "lc1", "lt1", "lw0", "ci 0 0 1"}},
    {"the marks of a polyline's line of length 0 go with it",
     [](TJGdata& d) {
       // The flagged line opens the polyline but has no length. The block must still start, with
       // the second line as its first and without a z2.
       AddLine(d, Att(0, 0, 1, 1, 0, 2), 1, 1, 1, 1, 1);
       AddLine(d, kPlain, 1, 1, 1, 2, 2);
     },
     {"lg0", "ly0", "lc1", "lt1", "lw0", "pl", "1 1 2 2", "#"}},
    // S_Mjs would give it the current type; it keeps what it was read with.
    {"a text of type 11 keeps its sizes and colour",
     [](TJGdata& d) {
       Text0(d);
       // Text0 set type 5, which is written without sizes. With 11 the walk falls back to type 0
       // and spells out the record's own sizes 2.5, 3 and 0.5 and its colour 6.
       d.EntText[0].cn = 11;
     },
     {"lg2", "lyB", "cn0 2.5 3 0.5 6", "cc4", "cn\"$Arial", "z2", "cr 1 2 1 0 \"hi", "lg0", "ly0"}},
};

TEST(WriteBackKept, ModelsBuiltInCode) {
  for (const ModelCase& c : kKeptCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunWalk(&TJGdata::S_EntAllKept, c.build), c.expected);
  }
}

// A width is part of a polyline's pen only as S_Wid writes it: where no lw
// line is written, or where -1 writes the current width, the block stays
// whole.
TEST(WriteBackKept, WidthsThatWriteTheSameLineKeepThePolylineWhole) {
  const struct {
    const char* name;
    bool widF;
    // Widths of the current state and of the two lines. In the second case -1 stands for curWid,
    // so -1 and 2 both come out as lw2 and the block holds. In the third, 1 and 2 differ and the
    // block is split. In the first, 0 and 3 differ as well, but without lw lines that cannot be
    // seen.
    int32_t curWid, first, second;
    Lines expected;
  } cases[] = {
      {"no lw read", false, 0, 0, 3, {"lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0", "1 0 2 0", "#"}},
      {"-1 is the current width",
       true,
       2,
       -1,
       2,
       {"lg0", "ly0", "lc1", "lt1", "lw2", "pl", "0 0 1 0", "1 0 2 0", "#"}},
      {"another width is written",
       true,
       2,
       1,
       2,
       {"lg0", "ly0", "lc1", "lt1", "lw1", "pl", "0 0 1 0", "#", "lw2", "pl", "1 0 2 0", "#"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    d.WidF = c.widF;
    d.CurWid = c.curWid;
    // Both lines have the same pen, line type and polyline number, which leaves the width as the
    // only thing that can split them.
    AddLine(d, Att(0, 0, 1, 1, c.first, 0), 1, 0, 0, 1, 0);
    AddLine(d, Att(0, 0, 1, 1, c.second, 0), 1, 1, 0, 2, 0);
    d.S_Init();
    d.S_EntAllKept(-1, -1, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(Out(d), c.expected);
  }
}

// ---------------------------------------------------------------------------
// S_EntAllp: polyline grouping.

Lines RunP(const Build& build) {
  // WidF is not set here, unlike in RunWalk, so the lists for this function contain no lw lines.
  TJGdata d;
  build(d);
  d.S_Init();
  EscLog log;
  EscScope scope(log);
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  return Out(d);
}

// S_EntAllp works in two passes: everything without a positive curve number in index order, then
// the curves by rising number, each gathered from wherever its lines stand.
const ModelCase kCurveCases[] = {
    // Other entities first; "pl" after the first line's attribute commands,
    // the second line's differing colour and its flag inside the block.
    {"curve split by a circle",
     [](TJGdata& d) {
       AddLine(d, Att(0, 0, 1, 1, 0, 0), 2, 0, 0, 1, 0);
       AddCirc(d, Att(0, 0, 3, 1, 0, 0), 0, 0, 1);
       AddLine(d, Att(0, 0, 5, 1, 0, 1), 2, 2, 0, 3, 0);
     },
     {"lg0", "ly0", "lc3", "lt1", "ci 0 0 1", "lc1", "pl", "0 0 1 0", "lc5", "z1", "2 0 3 0", "#"}},
    {"single line curve",
     [](TJGdata& d) { AddLine(d, Att(0, 0, 1, 1, 0, 3), 1, 0, 0, 1, 1); },
     {"lg0", "ly0", "lc1", "lt1", "pl", "z1", "z2", "0 0 1 1", "#"}},
    {"gap in curve numbers",
     [](TJGdata& d) {
       // Number 0 goes out in the first pass, then curve 1, then curve 3. The unused number 2 must
       // leave no empty pl and # behind.
       AddLine(d, kPlain, 3, 0, 0, 1, 0);
       AddLine(d, kPlain, 1, 5, 5, 6, 6);
       AddLine(d, kPlain, 0, 7, 7, 8, 8);
     },
     {"lg0", "ly0", "lc1", "lt1", "7 7 8 8", "pl", "5 5 6 6", "#", "pl", "0 0 1 0", "#"}},
    {"interleaved curves",
     [](TJGdata& d) {
       // The first pass writes the point and d. Curve 1 then collects b and e, with the pen of e
       // changing inside the block, and curve 2 collects a and c. Because e left pen 4 in force,
       // lc1 has to be written again before the second pl.
       AddLine(d, kPlain, 2, 0, 0, 1, 0);  // a
       AddLine(d, kPlain, 1, 0, 1, 1, 1);  // b
       AddPnt(d, Att(0, 0, 2, 1, 0, 0), 9, 9);
       AddLine(d, kPlain, 2, 1, 0, 2, 0);                 // c
       AddLine(d, kPlain, 0, 0, 5, 1, 5);                 // d
       AddLine(d, Att(0, 0, 4, 1, 0, 0), 1, 1, 1, 2, 1);  // e
     },
     {"lg0", "ly0", "pn2", "pt 9 9", "lc1", "lt1", "0 5 1 5", "pl", "0 1 1 1", "lc4", "1 1 2 1",
      "#", "lc1", "pl", "0 0 1 0", "1 0 2 0", "#"}},
    {"zero-length line inside a curve",
     [](TJGdata& d) {
       // The line without length comes first in its curve. It may open the block but adds no
       // coordinates, and the next line must not open a second one.
       AddLine(d, kPlain, 1, 4, 4, 4, 4);
       AddLine(d, kPlain, 1, 4, 4, 5, 5);
     },
     {"lg0", "ly0", "lc1", "lt1", "pl", "4 4 5 5", "#"}},
    {"bz before everything",
     [](TJGdata& d) {
       d.Zusun = true;
       AddLine(d, kPlain, 1, 0, 0, 1, 0);
     },
     {"bz", "lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0", "#"}},
};

TEST(WriteBackPolyline, Cases) {
  for (const ModelCase& c : kCurveCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunP(c.build), c.expected);
  }
}

// First pass polls at position 0; the second once per curve number 1..3.
// The mark of each poll is the number of "pl" lines so far.
TEST(WriteBackPolyline, PollsOncePerCurveNumber) {
  const auto build = [](TJGdata& d) {
    AddLine(d, kPlain, 1, 0, 0, 1, 0);
    AddLine(d, kPlain, 1, 1, 0, 2, 0);
    AddLine(d, kPlain, 3, 5, 0, 6, 0);
  };
  {
    TJGdata d;
    build(d);
    d.S_Init();
    EscLog log;
    log.mark = [&d] { return CountPrefix(d, u"pl"); };
    EscScope scope(log);
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    // Nothing is written by the first pass or before curve 1, hence two zeros. Curve 1 adds the
    // first pl. Number 2 has no lines but is polled all the same, so the mark is still 1 at number
    // 3.
    EXPECT_EQ(log.marks, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(Out(d), (Lines{"lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0", "1 0 2 0", "#", "pl",
                             "5 0 6 0", "#"}));
  }
  {
    // Escape at curve number 2: everything goes, the closing finds its
    // values in force.
    TJGdata d;
    build(d);
    d.S_Init();
    EscLog log;
    // Poll 1 belongs to the first pass and poll 2 to curve 1, so the third comes after one whole
    // block has been written.
    log.fireAt = 3;
    EscScope scope(log);
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(log.calls, 3);
    EXPECT_EQ(d.t_MemN, 0);
  }
}

// Curve numbers above 16 bits, in both orders of the index.
TEST(WriteBackPolyline, LargeCurveNumbers) {
  const Lines got = RunP([](TJGdata& d) {
    AddLine(d, kPlain, 70000, 0, 0, 1, 0);
    AddLine(d, kPlain, 4465, 0, 1, 1, 1);  // 70001 - 65536: same low digit
    AddLine(d, kPlain, 70001, 0, 2, 1, 2);
    AddLine(d, kPlain, 4465, 0, 3, 1, 3);
    AddLine(d, kPlain, 70000, 0, 4, 1, 4);
  });
  // Cut to 16 bits, 70000 would be 4464 and come before 4465, and 70001 would fall together with
  // 4465. The rising order with three separate blocks shows that the whole number is compared.
  EXPECT_EQ(got, (Lines{"lg0", "ly0", "lc1", "lt1", "pl", "0 1 1 1", "0 3 1 3", "#", "pl",
                        "0 0 1 0", "0 4 1 4", "#", "pl", "0 2 1 2", "#"}));
}

// ---------------------------------------------------------------------------
// S_EntAllp compared with a slow, plain walk written out below, which looks
// every curve number up by a scan of the whole index and the next line of a
// curve by a forward scan. On random models both must write the same lines
// and poll Escape at the same points, whether Escape comes at the first,
// second, a middle or the last poll, or never.

struct Reference {
  // Output goes through the model's own S_ methods, so the comparison tests order, grouping and
  // polls, not how a single command is spelt.
  TJGdata& d;
  Overrides o;

  // The order of the calls is the order of the lines and must not change. Group and layer are
  // imposed only from 0 to 15; for the others any value but -1 counts, as in the override cases.
  void LineAttrs(const TJwwEntAttr& at) {
    d.S_LGrp(o.a1 >= 0 && o.a1 <= 15 ? o.a1 : at.LGrp);
    d.S_Lay(o.a2 >= 0 && o.a2 <= 15 ? o.a2 : at.Lay);
    d.S_Col(o.a3 != -1 ? o.a3 : at.Col, 0);
    d.S_Ltp(o.a4 != -1 ? o.a4 : at.Ltp, 0);
    d.S_Wid(o.a5 != -1 ? o.a5 : at.Wid);
  }

  // i is the record of the line, p an index position: the entry after p decides whether the block
  // goes on. crv carries the number of the open block from call to call, with 0 for none.
  void LineP(int32_t i, int32_t p, int32_t& crv) {
    const TJwwEntLine& e = d.EntLine[i];
    LineAttrs(e.att);
    // Attribute commands come before pl and flags after it, so that the pen is set outside the
    // block and z lines stay next to their own line.
    if (e.CrvNo > 0 && e.CrvNo != crv) {
      d.S_PLineStart();
      crv = e.CrvNo;
    }
    d.S_Attr(e.att.Attr);
    d.S_Line(e.x1, e.y1, e.x2, e.y2);
    bool on = false;
    if (p + 1 <= d.EntN - 1 && d.EntNo[p + 1].yn == KIND_LINE && crv > 0 &&
        d.EntLine[d.EntNo[p + 1].no].CrvNo == crv)
      on = true;
    // A plain line also arrives here with crv at 0, and then no # is written.
    if (!on) {
      if (crv > 0) d.S_PLineEnd();
      crv = 0;
    }
  }

  void Point(const TJwwEntPnt& e) {
    d.S_LGrp(o.a1 >= 0 && o.a1 <= 15 ? o.a1 : e.att.LGrp);
    d.S_Lay(o.a2 >= 0 && o.a2 <= 15 ? o.a2 : e.att.Lay);
    // Points use S_PCol, which gives pn instead of lc. There is no line type call, so a4 has no
    // effect on them.
    d.S_PCol(o.a3 != -1 ? o.a3 : e.att.Col, 0);
    d.S_Wid(o.a5 != -1 ? o.a5 : e.att.Wid);
    d.S_Attr(e.att.Attr);
    d.S_Ten(e.px, e.py);
  }

  bool IsCurveLine(int32_t i, int32_t j) {
    return d.EntNo[i].yn == KIND_LINE && d.EntLine[d.EntNo[i].no].CrvNo == j;
  }

  void Run() {
    // Written before the first poll, so that a stop at position 0 removes it as well.
    if (d.Zusun) d.SendMem(u"bz");
    bool stop = false;
    int32_t maxCrv = 0;
    int32_t crv = 0;
    for (int32_t i = 0; i < d.EntN; ++i) {
      // The position counts every index entry, including curve lines that are put off to the
      // second pass.
      if (i % 100 == 0 && EscPressed()) {
        stop = true;
        break;
      }
      const TJwwEntNo e = d.EntNo[i];
      // Only points and lines are handled: whatever is not a point is looked up as a line, so a
      // model with other kinds must not be given to this walk.
      if (e.yn == KIND_PNT) {
        Point(d.EntPnt[e.no]);
      } else if (d.EntLine[e.no].CrvNo > 0) {
        maxCrv = std::max(maxCrv, d.EntLine[e.no].CrvNo);
      } else {
        LineP(e.no, i, crv);
      }
    }
    if (!stop && maxCrv > 0) {
      for (int32_t j = 1; j <= maxCrv; ++j) {
        // Asked for every number up to the highest, whether or not a line has it, because the poll
        // counts are compared too.
        if (EscPressed()) {
          stop = true;
          break;
        }
        crv = 0;
        for (int32_t i = 0; i < d.EntN; ++i) {
          if (!IsCurveLine(i, j)) continue;
          int32_t k = i + 1;
          while (k < d.EntN && !IsCurveLine(k, j)) ++k;
          // LineP looks at the entry after p, so k - 1 makes it see the curve's next line however
          // far away that is. With lines at positions 0 and 3 the first call gets 2 and sees 3.
          // For the last line EntN + 1 points past the end, the look-ahead fails and the block is
          // closed.
          LineP(d.EntNo[i].no, k < d.EntN ? k - 1 : d.EntN + 1, crv);
        }
      }
    }
    // The buffer has to be emptied before the closing commands, or they would be thrown away with
    // the rest.
    if (stop) d.StopJwwGaibu();
    d.S_LGrp(d.CurLGrp);
    d.S_Lay(d.CurLay);
  }
};

struct RandomModel {
  uint32_t seed;
  int entities;
  int32_t maxCrv;   // curve numbers 1..maxCrv
  int32_t crvBase;  // added to every curve number
};

// Lines (with and without curve numbers, some of zero length) and points,
// with few distinct attributes so that suppression matters.
void BuildRandom(TJGdata& d, const RandomModel& s, Overrides& o) {
  // The same seed draws the same numbers within one build, so the reference and S_EntAllp each get
  // their own copy of an identical model. The models may differ between standard libraries, since
  // the distribution is not fixed by the standard; the test compares the two walks and does not
  // depend on it.
  std::mt19937 rng(s.seed);
  const auto pick = [&rng](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  d.Zusun = pick(0, 3) == 0;
  d.WidF = pick(0, 1) == 1;
  d.CurLGrp = pick(0, 2);
  d.CurLay = pick(0, 2);
  // The values cover both sides of each rule: 16 is out of range and keeps the group, -2 is an
  // imposed pen and not a keep value.
  const int32_t a1s[] = {-1, 16, 0, 1}, a2s[] = {-1, 2}, a3s[] = {-1, -2, 2, 10}, a4s[] = {-1, 3},
                a5s[] = {-1, 4};
  o = Overrides{};
  if (pick(0, 1) == 1) {
    // a6 to a8 keep their defaults, as these models have no texts, dimensions or solids to use
    // them.
    o.a1 = a1s[pick(0, 3)];
    o.a2 = a2s[pick(0, 1)];
    o.a3 = a3s[pick(0, 3)];
    o.a4 = a4s[pick(0, 1)];
    o.a5 = a5s[pick(0, 1)];
  }
  for (int k = 0; k < s.entities; ++k) {
    // About one entity in six has flags, and 1 to 31 covers every combination of the five bits.
    const TJwwEntAttr at = Att(pick(0, 2), pick(0, 2), pick(1, 3), pick(1, 2), pick(0, 1),
                               pick(0, 5) == 0 ? pick(1, 31) : 0);
    const double x = pick(0, 3), y = pick(0, 3);
    if (pick(0, 4) == 0) {
      AddPnt(d, at, x, y);
      continue;
    }
    int32_t crv = 0;
    // Two lines in three get a curve number when the model has curves. Some of the rest get -1 to
    // -3, which must be treated like 0. With base 69990 and 4 curves the numbers are 69991 to
    // 69994, above 16 bits.
    if (s.maxCrv > 0 && pick(0, 2) != 0)
      crv = s.crvBase + pick(1, s.maxCrv);
    else if (pick(0, 3) == 0)
      crv = -pick(1, 3);
    // One line in seven has no length, so a curve may begin, end or consist entirely of lines that
    // write no coordinates.
    const double len = pick(0, 6) == 0 ? 0 : 1;
    AddLine(d, at, crv, x, y, x + len, y);
  }
}

struct RunResult {
  Lines out;
  std::vector<int> marks;
  int calls = 0;
};

RunResult RunModel(const RandomModel& s, int fireAt, bool reference) {
  TJGdata d;
  Overrides o;
  BuildRandom(d, s, o);
  d.S_Init();
  EscLog log;
  log.fireAt = fireAt;
  // The mark is the whole line count, so a poll that comes one command early or late is noticed
  // even when the final output agrees.
  log.mark = [&d] { return d.t_MemN; };
  EscScope scope(log);
  if (reference) {
    Reference{d, o}.Run();
  } else {
    d.S_EntAllp(o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7, o.a8);
  }
  return RunResult{Out(d), log.marks, log.calls};
}

TEST(WriteBackPolyline, SameAsThePlainReference) {
  // The sizes include an empty model, a single entity, one without curves, one with a single curve
  // number, and several with more than 100 entities, so that the first pass polls again.
  const RandomModel models[] = {
      {1, 0, 0, 0},    {2, 1, 1, 0},   {3, 7, 2, 0},       {4, 40, 5, 0},
      {5, 120, 12, 0}, {6, 250, 3, 0}, {7, 333, 30, 0},    {8, 60, 1, 0},
      {9, 200, 0, 0},  {10, 90, 8, 0}, {11, 40, 4, 69990}, {12, 150, 6, 0},
  };
  for (const RandomModel& s : models) {
    // This run without Escape only finds how many polls there are. For the empty model that is 0,
    // so the last two entries below mean "never", and 1 and 2 lie beyond the last poll.
    const RunResult whole = RunModel(s, 0, true);
    // Escape at the first, second, a middle and the last poll, and never.
    for (int fireAt : {0, 1, 2, whole.calls / 2, whole.calls}) {
      SCOPED_TRACE("seed " + std::to_string(s.seed) + ", Escape at poll " + std::to_string(fireAt));
      // Each run builds its model anew from the seed, as a walk leaves output and state behind in
      // the object.
      const RunResult want = RunModel(s, fireAt, true);
      const RunResult got = RunModel(s, fireAt, false);
      EXPECT_EQ(got.out, want.out);
      EXPECT_EQ(got.marks, want.marks);
      EXPECT_EQ(got.calls, want.calls);
    }
  }
}

}  // namespace
