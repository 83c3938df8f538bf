// The visit of every coordinate pair with its role, and transformations
// written once with it: moved, turned and scaled selections written back and
// read again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/exchange/Points.h>
#include <linecolor/fields/MyFunc.h>
#include "tests/support/Support.h"

namespace {

constexpr TPointRole P = TPointRole::Point;
constexpr TPointRole D = TPointRole::Direction;

using Pairs = std::vector<std::tuple<double, double, TPointRole>>;

template <class Rec>
Pairs Visited(Rec r) {
  Pairs got;
  ForEachPoint(r, [&](double& x, double& y, TPointRole role) { got.emplace_back(x, y, role); });
  return got;
}

// Every number field of a record holds a value of its own, so a pair taken
// from the wrong fields, or a field left out, shows.
struct VisitCase {
  const char* kind;
  std::function<Pairs()> visit;
  Pairs expected;
};

const std::vector<VisitCase> kVisitCases = {
    {"line",
     [] {
       return Visited(TJwwEntLine{{}, 7, 1, 2, 3, 4});
     },
     {{1, 2, P}, {3, 4, P}}},
    {"circle",
     [] {
       return Visited(TJwwEntCircle{{}, 1, 2, 3});
     },
     {{1, 2, P}}},
    {"arc",
     [] {
       return Visited(TJwwEntArc{{}, 1, 2, 3, 4, 5, 6, 7});
     },
     {{1, 2, P}}},
    {"text",
     [] {
       return Visited(TJwwEntText{{}, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, u"f", u"t"});
     },
     {{7, 8, P}, {9, 10, D}}},
    {"point",
     [] {
       return Visited(TJwwEntPnt{{}, 1, 2});
     },
     {{1, 2, P}}},
    {"mark",
     [] {
       return Visited(TJwwEntMark{{}, 1, 2, 3, 4, 5});
     },
     {{1, 2, P}}},
    {"dimension",
     [] {
       return Visited(TJwwEntDim{{},
                                 TJwwEntLine{{}, 0, 1, 2, 3, 4},
                                 TJwwEntText{{}, 2, 0, 3, 5, 6, 7, 8, 9, 10, 11, u"f", u"100"}});
     },
     {{1, 2, P}, {3, 4, P}, {8, 9, P}, {10, 11, D}}},
    {"block",
     [] {
       return Visited(TJwwEntBlk{{}, 1, 2, u"b"});
     },
     {{1, 2, P}}},
    {"solid of 2",
     [] {
       return Visited(TJwwEntSld2{{}, 9, 1, 2, 3, 4});
     },
     {{1, 2, P}, {3, 4, P}}},
    {"solid of 3",
     [] {
       return Visited(TJwwEntSld3{{}, 9, 1, 2, 3, 4, 5, 6});
     },
     {{1, 2, P}, {3, 4, P}, {5, 6, P}}},
    {"solid of 4",
     [] {
       return Visited(TJwwEntSld4{{}, 9, 1, 2, 3, 4, 5, 6, 7, 8});
     },
     {{1, 2, P}, {3, 4, P}, {5, 6, P}, {7, 8, P}}},
    {"circular solid C, E",
     [] {
       return Visited(TJwwEntSldC{{}, 9, 1, 2, 3, 4, 5, 6, 7, 8});
     },
     {{1, 2, P}}},
    {"circular solid O, G",
     [] {
       return Visited(TJwwEntSldD{{}, 9, 1, 2, 3, 4, 5, 6, 7, 8});
     },
     {{1, 2, P}}},
};

TEST(ForEachPoint, EachKindYieldsItsPairsWithTheirRoles) {
  for (const VisitCase& c : kVisitCases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(c.visit(), c.expected);
  }
}

// The model of a file. An answer holds no text type table (the host keeps
// its own): table gives it, or the typed texts read back other sizes.
std::unique_ptr<TJGdata> ReadFile(const std::string& path, const TJGdata* table = nullptr) {
  auto d = std::make_unique<TJGdata>();
  if (table != nullptr) d->Mojisyu = table->Mojisyu;
  EXPECT_TRUE(d->OpenTempFile(testsupport::FromUtf8(path)));
  return d;
}

// A selection of all fifteen kinds, as the host writes it.
const std::string kEveryKind = std::string(FIXTURE_DIR) + "/e2e/every-kind.cp932.in";

// The model's answer (S_EntAllKept), read again.
std::unique_ptr<TJGdata> AnsweredAndReadBack(TJGdata& d) {
  const EscProbe old = SetEscProbe([] { return false; });
  testsupport::TempDir dir;
  d.S_Opening();
  EXPECT_EQ(d.S_EntAllKept(-1, -1, -1, -1, -1, -1, -1, 0), TJGdata::TWriteBack::Written);
  EXPECT_TRUE(d.SaveTempFile(dir.file16("JWC_TEMP.TXT")));
  SetEscProbe(old);
  return ReadFile(dir.file("JWC_TEMP.TXT"), &d);
}

Pairs AllPairs(TJGdata& d) {
  Pairs got;
  ForEachPoint(d, [&](double& x, double& y, TPointRole role) { got.emplace_back(x, y, role); });
  return got;
}

std::vector<double> AllRadii(TJGdata& d) {
  std::vector<double> got;
  ForEachRadius(d, [&](double& r) { got.push_back(r); });
  return got;
}

TEST(ForEachPoint, TheFixtureHoldsEveryKind) {
  const auto d = ReadFile(kEveryKind);
  kinds::ForEachKind([&](auto kind) {
    using Kind = decltype(kind);
    EXPECT_GT(Kind::Count(*d), 0) << "kind " << Kind::kCode;
  });
}

// Texts and dimension values keep their direction and their size; every
// place of every kind moves, a dimension's line, a block's insertion point
// and a polyline's lines included.
TEST(ForEachPoint, AMoveMovesEveryPointAndNoDirection) {
  const auto original = ReadFile(kEveryKind);
  auto moved = ReadFile(kEveryKind);
  ForEachPoint(*moved, [](double& x, double& y, TPointRole role) {
    if (role != TPointRole::Point) return;
    x += 100;
    y -= 50;
  });
  const auto back = AnsweredAndReadBack(*moved);
  ASSERT_EQ(back->EntN, original->EntN);

  Pairs want = AllPairs(*original);
  for (auto& [x, y, role] : want) {
    if (role == P) x += 100, y -= 50;
  }
  EXPECT_EQ(AllPairs(*back), want);
  EXPECT_EQ(AllRadii(*back), AllRadii(*original));
  for (int32_t i = 0; i < original->EntTextN; ++i) {
    const TJwwEntText &a = original->EntText[size_t(i)], &b = back->EntText[size_t(i)];
    EXPECT_EQ(std::tie(b.cn, b.mw, b.mh, b.md, b.st), std::tie(a.cn, a.mw, a.mh, a.md, a.st));
  }
  // Read from the records themselves, not through the visit.
  const auto directions = [](const TJGdata& d) {
    std::vector<std::pair<double, double>> got;
    for (const TJwwEntText& t : kinds::InUse<kinds::Text>(d)) got.emplace_back(t.x2, t.y2);
    for (const TJwwEntDim& m : kinds::InUse<kinds::Dim>(d)) got.emplace_back(m.txt.x2, m.txt.y2);
    return got;
  };
  EXPECT_EQ(directions(*back), directions(*original));
  EXPECT_EQ(back->EntBlk[0].px, original->EntBlk[0].px + 100);
  EXPECT_EQ(back->EntDim[0].lin.y1, original->EntDim[0].lin.y1 - 50);
  EXPECT_EQ(back->EntLine[1].CrvNo, original->EntLine[1].CrvNo) << "the polyline stays one";
}

// A quarter turn about (10, 20) and a doubling about it: directions turn
// and keep their length; radii take the factor, directions do not.
TEST(ForEachPoint, TurnAndScaleAboutAPoint) {
  constexpr double cx = 10, cy = 20;
  const auto original = ReadFile(kEveryKind);
  auto turned = ReadFile(kEveryKind);
  ForEachPoint(*turned, [](double& x, double& y, TPointRole role) {
    const double ox = role == TPointRole::Point ? cx : 0, oy = role == TPointRole::Point ? cy : 0;
    const double dx = x - ox, dy = y - oy;
    x = ox - dy;
    y = oy + dx;
  });
  auto scaled = ReadFile(kEveryKind);
  ForEachPoint(*scaled, [](double& x, double& y, TPointRole role) {
    if (role != TPointRole::Point) return;
    x = cx + 2 * (x - cx);
    y = cy + 2 * (y - cy);
  });
  ForEachRadius(*scaled, [](double& r) { r *= 2; });

  const Pairs before = AllPairs(*original);
  const Pairs afterTurn = AllPairs(*AnsweredAndReadBack(*turned));
  const auto scaledBack = AnsweredAndReadBack(*scaled);
  const Pairs afterScale = AllPairs(*scaledBack);
  ASSERT_EQ(afterTurn.size(), before.size());
  ASSERT_EQ(afterScale.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE("pair " + std::to_string(i));
    const auto [x, y, role] = before[i];
    const auto [tx, ty, trole] = afterTurn[i];
    const auto [sx, sy, srole] = afterScale[i];
    EXPECT_EQ(trole, role);
    if (role == P) {
      EXPECT_DOUBLE_EQ(tx, cx - (y - cy));
      EXPECT_DOUBLE_EQ(ty, cy + (x - cx));
      EXPECT_DOUBLE_EQ(sx, cx + 2 * (x - cx));
      EXPECT_DOUBLE_EQ(sy, cy + 2 * (y - cy));
    } else {
      EXPECT_DOUBLE_EQ(tx, -y);
      EXPECT_DOUBLE_EQ(ty, x);
      EXPECT_DOUBLE_EQ(std::hypot(tx, ty), std::hypot(x, y));
      EXPECT_EQ(std::tie(sx, sy), std::tie(x, y));
    }
  }
  std::vector<double> doubled = AllRadii(*original);
  for (double& r : doubled) r *= 2;
  EXPECT_EQ(AllRadii(*scaledBack), doubled);
}

}  // namespace
