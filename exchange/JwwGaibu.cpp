// The data object itself: defaults, reset, release and the entity index.
#include <linecolor/exchange/JwwGaibu.h>

#include <linecolor/exchange/JwwKinds.h>
#include "exchange/JwwGaibuInternal.h"
#include "exchange/Settings.h"

TJGdata::TJGdata() { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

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
  w.CrvNo = 0;
  w.CrvFl = false;
  w.DimFl = false;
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
