// A whole exchange as the application runs it: read the host's file, write
// the opening commands and every entity back, save over the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/fields/MyFunc.h>
#include "exchange/KindOutput.h"
#include "tests/support/Bom.h"
#include "tests/support/FormRig.h"
#include "tests/support/HostSelection.h"
#include "tests/support/Records.h"
#include "tests/support/Support.h"

namespace {

bool NeverEscape() { return false; }

// Keeps the real keyboard out of the test and puts the probe back after it.
struct NoEscape {
  EscProbe old = SetEscProbe(&NeverEscape);
  ~NoEscape() { SetEscProbe(old); }
};

struct RoundTrip {
  const char* input;     // under fixtures/roundtrip
  const char* expected;  // worked out by hand
};

// utf8: marked UTF-8 with Japanese names, a text of leading blanks, a
// dimension, a solid of colour 10 and a block.
// ansi: no mark, "bz", a polyline, free text type, no width lines.
const RoundTrip kCases[] = {
    {"utf8.in.txt", "utf8.expected.txt"},
    {"ansi.in.txt", "ansi.expected.txt"},
};

std::string Fixture(const char* name) {
  return testsupport::ReadBytes(std::string(FIXTURE_DIR) + "/roundtrip/" + name);
}

TEST(RoundTrip, ReadWriteBackSave) {
  const NoEscape noEscape;
  for (const RoundTrip& c : kCases) {
    SCOPED_TRACE(c.input);
    const std::string input = Fixture(c.input);
    ASSERT_FALSE(input.empty());
    // The program's own sequences, as a run with no rule parameter: read,
    // the opening commands, every entity written back, saved.
    testsupport::FormRig rig;
    testsupport::WriteBytes(rig.TempPath(), input);
    rig.form->FormShow(nullptr);

    EXPECT_EQ(testsupport::ReadBytes(rig.TempPath()), Fixture(c.expected));
  }
}

// --- every entity comes back as it was -----------------------------------------
//
// The host replaces the selection with the answer, so reading the answer
// must give the entities that were read: the same kinds in the same order
// with the same values, as far as the answer carries them to the host.

// The model of an exchange file's bytes. The text type table comes from
// table when given: the host keeps its own, and an answer holds none.
std::unique_ptr<TJGdata> ReadModel(const std::string& bytes, const TJGdata* table = nullptr) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.file("JWC_TEMP.TXT"), bytes);
  auto d = std::make_unique<TJGdata>();
  if (table != nullptr) d->Mojisyu = table->Mojisyu;
  EXPECT_TRUE(d->OpenTempFile(dir.file16("JWC_TEMP.TXT")));
  return d;
}

// The answer to d, as the program makes it without a rule.
std::string KeptAnswer(TJGdata& d) {
  const NoEscape noEscape;
  testsupport::TempDir dir;
  d.S_Opening();
  EXPECT_EQ(d.S_EntAllKept(-1, -1, -1, -1, -1, -1, -1, 0), TJGdata::TWriteBack::Written);
  EXPECT_TRUE(d.SaveTempFile(dir.file16("answer.txt")));
  return testsupport::ReadBytes(dir.file("answer.txt"));
}

// Each polyline's number by the order in which the index meets it: the
// reader counts "pl" lines, and a "pl" with no line after it counts too.
std::map<int32_t, int32_t> PolylineOrder(const TJGdata& d) {
  std::map<int32_t, int32_t> order;
  for (const TJwwEntLine& l : kinds::InUse<kinds::Line>(d))
    if (l.CrvNo > 0) order.emplace(l.CrvNo, static_cast<int32_t>(order.size()) + 1);
  return order;
}

int32_t TextTypeCarried(int32_t cn) { return 1 <= cn && cn <= 10 ? cn : 0; }

// What of a record reaches the host; the rest is set to 0:
// - IPNo: an "hhp" number tells a tool which indicated point an entity
//   goes with; answers carry none.
// - what a kind is written without: the line type and width of a text, the
//   line type of points, marks and solids, the width of the solids written
//   without one, a solid's RGB value unless its colour is 10.
// - a text type outside 1..10 is no type of the table: the text carries
//   sizes and colour of its own, as one of type 0.
// - a polyline's number: only which lines belong to one polyline travels.
template <class Kind>
typename Kind::Record Carried(typename Kind::Record r, const std::map<int32_t, int32_t>& order) {
  using kinds::TPen;
  constexpr TPen kPen = kinds::TOutput<Kind>::kPen;
  r.att.IPNo = 0;
  if constexpr (Kind::kCode == KIND_LINE) {
    if (r.CrvNo > 0) r.CrvNo = order.at(r.CrvNo);
  } else if constexpr (kPen == TPen::Text) {
    r.att.Ltp = r.att.Wid = 0;
    r.cn = TextTypeCarried(r.cn);
  } else if constexpr (kPen == TPen::Point) {
    r.att.Ltp = 0;
  } else if constexpr (kPen == TPen::Dim) {
    r.lin.att.IPNo = r.txt.att.IPNo = 0;
    r.txt.cn = TextTypeCarried(r.txt.cn);
  } else if constexpr (kPen == TPen::Solid || kPen == TPen::SolidW) {
    r.att.Ltp = 0;
    if (kPen == TPen::Solid) r.att.Wid = 0;
    if (r.att.Col != 10) r.Color = 0;
  }
  return r;
}

// The colours and text types of want become those of got: what a rule may
// change.
template <class Rec>
void TakeColours(Rec& want, const Rec& got) {
  want.att.Col = got.att.Col;
  if constexpr (requires { want.cn; }) want.cn = got.cn;
  if constexpr (requires { want.txt; }) {
    want.lin.att.Col = got.lin.att.Col;
    TakeColours(want.txt, got.txt);
  }
}

enum class Colours { Compared, Taken };

// got holds the entities of want, in order, each as far as it is carried.
void ExpectSameEntities(const TJGdata& want, const TJGdata& got, Colours colours) {
  ASSERT_EQ(got.EntN, want.EntN);
  const auto wantOrder = PolylineOrder(want), gotOrder = PolylineOrder(got);
  for (int32_t i = 0; i < want.EntN; ++i) {
    const TJwwEntNo w = want.EntNo[static_cast<size_t>(i)];
    const TJwwEntNo g = got.EntNo[static_cast<size_t>(i)];
    ASSERT_EQ(g.yn, w.yn) << "entity " << i;
    kinds::ForEachKind([&](auto k) {
      using Kind = decltype(k);
      if (Kind::kCode != w.yn) return;
      auto wr = kinds::InUse<Kind>(want)[static_cast<size_t>(w.no)];
      const auto& gr = kinds::InUse<Kind>(got)[static_cast<size_t>(g.no)];
      if (colours == Colours::Taken) TakeColours(wr, gr);
      EXPECT_EQ(Carried<Kind>(gr, gotOrder), Carried<Kind>(wr, wantOrder)) << "entity " << i;
    });
  }
}

// Read, answer, read again.
void ExpectKept(const std::string& bytes) {
  const auto first = ReadModel(bytes);
  ASSERT_GT(first->EntN, 0);
  auto answering = ReadModel(bytes);
  const auto second = ReadModel(KeptAnswer(*answering), first.get());
  ExpectSameEntities(*first, *second, Colours::Compared);
}

std::string Utf8File(const std::u16string& text) {
  return testsupport::kBom + testsupport::ToUtf8(text);
}

// roundtrip/ansi.in.txt is left out: it holds a line of length 0 on purpose,
// which the answer leaves out (RoundTrip.ReadWriteBackSave shows it).
TEST(KeptWriteBack, GivesBackEveryEntityOfTheFixtures) {
  const std::string dir = FIXTURE_DIR;
  for (const std::string name :
       {"e2e/selection.cp932.in", "e2e/selection.utf8.in", "e2e/selection.utf16le.in",
        "e2e/selection.utf16be.in", "e2e/blocks.cp932.in", "e2e/polylines.cp932.in",
        "e2e/dimensions.cp932.in", "roundtrip/utf8.in.txt", "../../samples/JWC_TEMP.TXT",
        "../../samples/rules-selection.txt"}) {
    SCOPED_TRACE(name);
    ExpectKept(testsupport::ReadBytes(dir + "/" + name));
  }
}

TEST(KeptWriteBack, GivesBackEveryEntityOfGeneratedSelections) {
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectKept(Utf8File(testsupport::HostSelection(seed, 60)));
    if (HasFailure()) return;
  }
}

// The program under each rule, any colour, and with no rule: only colours
// and text types differ from what was read.
TEST(KeptWriteBack, TheProgramChangesOnlyColoursAndTextTypes) {
  const std::vector<std::vector<std::string>> runs = {
      {"7", "1"}, {"10", "2"}, {"0", "3"}, {"3", "4"}, {"10", "5"}, {"7", "9"}, {}};
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    const std::string bytes = Utf8File(testsupport::HostSelection(seed, 80));
    const auto read = ReadModel(bytes);
    for (const auto& params : runs) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", rule " +
                   (params.empty() ? std::string("none") : params[1]));
      const NoEscape noEscape;
      testsupport::FormRig rig(params);
      testsupport::WriteBytes(rig.TempPath(), bytes);
      rig.form->FormShow(nullptr);
      const auto answer = ReadModel(testsupport::ReadBytes(rig.TempPath()), read.get());
      ExpectSameEntities(*read, *answer, Colours::Taken);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
