// The data object itself: defaults, reset, release and the entity index.
#include <linecolor/exchange/JwwGaibu.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <linecolor/exchange/JwwKinds.h>
#include "exchange/JwwGaibuInternal.h"
#include "exchange/Settings.h"

TJGdata::TJGdata() { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

TJGdata::TJGdata(TJGdata&&) noexcept = default;
TJGdata& TJGdata::operator=(TJGdata&&) noexcept = default;

void TJGdata::DataInit() {
  // RGB is the one field that a reset leaves alone.
  DataFree();
  MojiCode = false;
  Jikukaku = 0.0;
  ZumenFile.clear();
  using D = TJwwDefaults;
  LGrpScale.fill(D::LGrpScale);
  ZumenXsize = D::ZumenXsize;
  ZumenYsize = D::ZumenYsize;
  Mojisyu.fill(TJwwMojisyu{});
  Zusun = false;
  AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
  settings::SetCommonDefaults(CurLGrp, CurLay, CurCol, CurLtp, CurWid, CurMjs, CurMjsW, CurMjsH,
                              CurMjsD, CurMjsC);
  CurFont.clear();
  LGrpStat.assign(16, 0);
  LGrpName.assign(16, std::u16string());
  LayStat.assign(256, 0);
  LayName.assign(256, std::u16string());
  IPoints.assign(100, TJwwIndPoint{});
  IPointN = 0;
  WidF = false;
  // The running state starts where the output state is reset to, plus the
  // fields that only reading uses.
  S_Init();
  w.IPNo = 0;
  w.Attr = 0;
  reading = TReading{};
  EntSunLine = TJwwEntLine{};
  EntSunLine.att.Col = D::Col;
  EntSunLine.att.Ltp = D::Ltp;
  EntSunLine.x2 = 1.0;
  EntN = 0;
  kinds::ForEachKind([this](auto k) { decltype(k)::Count(*this) = 0; });
  t_MemN = 0;
  t_PLineN = 0;
  aCol = 0;
  aSCol = 0;
}

namespace {
template <class T>
void Release(std::vector<T>& v) {
  std::vector<T>().swap(v);
}
}  // namespace

void TJGdata::DataFree() {
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  Release(EntNo);
  kinds::ForEachKind([this](auto k) { Release(decltype(k)::Array(*this)); });
  t_Mem.clear();
  Release(t_PLine);
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, TJwwEntAttr a2) { a1 = a2; }

bool TJGdata::SetTextType(TJwwEntText& t, int32_t cn) const {
  if (cn < 0 || cn > 10) return false;
  t.cn = cn;
  if (cn == 0) return true;
  const TJwwMojisyu& m = Mojisyu[static_cast<size_t>(cn)];
  t.mw = m.W;
  t.mh = m.H;
  t.md = m.D;
  t.att.Col = m.C;
  return true;
}

namespace {

// The fields CopySettings and SameSettings go through: every public field
// that reading sets, but for the records and the output.
template <class D>
auto Settings(D& d) {
  return std::tie(d.MojiCode, d.Jikukaku, d.ZumenFile, d.LGrpScale, d.ZumenXsize, d.ZumenYsize,
                  d.Mojisyu, d.RGB, d.Zusun, d.AreaX1, d.AreaY1, d.AreaX2, d.AreaY2, d.CurLGrp,
                  d.CurLay, d.CurCol, d.CurLtp, d.CurWid, d.CurMjs, d.CurMjsW, d.CurMjsH, d.CurMjsD,
                  d.CurMjsC, d.CurFont, d.IPoints, d.IPointN, d.WidF, d.LGrpStat, d.LGrpName,
                  d.LayStat, d.LayName);
}

// Numbers are the same when their bits are: a NaN read twice is the same
// setting, and -0 is not 0, as their written forms are not.
bool Same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
template <class T>
requires std::is_integral_v<T>
bool Same(T a, T b) { return a == b; }
bool Same(const std::u16string& a, const std::u16string& b) { return a == b; }
bool Same(const TJwwMojisyu& a, const TJwwMojisyu& b) {
  return Same(a.W, b.W) && Same(a.H, b.H) && Same(a.D, b.D) && a.C == b.C;
}
bool Same(const TJwwIndPoint& a, const TJwwIndPoint& b) {
  return a.flg == b.flg && Same(a.x, b.x) && Same(a.y, b.y) && a.sta == b.sta;
}
template <class Seq>
requires requires(const Seq& s) { s.begin(); }
bool Same(const Seq& a, const Seq& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!Same(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

void CopySettings(TJGdata& to, const TJGdata& from) { Settings(to) = Settings(from); }

bool SameSettings(const TJGdata& a, const TJGdata& b) {
  return std::apply(
      [&](const auto&... x) {
        return std::apply([&](const auto&... y) { return (Same(x, y) && ...); }, Settings(b));
      },
      Settings(a));
}

void AddEntNo(TJGdata& d, int32_t yn, int32_t no) {
  ++d.EntN;
  GrowBlock(d.EntNo, d.EntN);
  d.EntNo[static_cast<size_t>(d.EntN) - 1] = TJwwEntNo{yn, no};
}

void GetWAttr(const TJGdata& d, TJwwEntAttr& at) {
  const TJGdata::TInternal::TRunning& w = TJGdata::TInternal::Running(d);
  at.IPNo = w.IPNo;
  at.LGrp = w.LGrp;
  at.Lay = w.Lay;
  at.Col = w.Col;
  at.Ltp = w.Ltp;
  at.Wid = w.Wid;
  at.Attr = w.Attr;
}
