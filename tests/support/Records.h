// Equality and one printer for the model's records, so that a test compares
// whole records and a failure shows every field.
#pragma once

#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>

#include "exchange/JwwRecords.h"
#include "tests/support/Support.h"

// The fields of each record in declaration order.
inline auto Fields(const TJwwEntAttr& a) {
  return std::tie(a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr);
}
inline auto Fields(const TJwwEntLine& r) { return std::tie(r.att, r.CrvNo, r.x1, r.y1, r.x2, r.y2); }
inline auto Fields(const TJwwEntCircle& r) { return std::tie(r.att, r.cx, r.cy, r.cr); }
inline auto Fields(const TJwwEntArc& r) {
  return std::tie(r.att, r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka);
}
inline auto Fields(const TJwwEntText& r) {
  return std::tie(r.att, r.no, r.cc, r.cn, r.mw, r.mh, r.md, r.x1, r.y1, r.x2, r.y2, r.fo, r.st);
}
inline auto Fields(const TJwwEntPnt& r) { return std::tie(r.att, r.px, r.py); }
inline auto Fields(const TJwwEntMark& r) {
  return std::tie(r.att, r.px, r.py, r.bai, r.ang, r.cod);
}
inline auto Fields(const TJwwEntDim& r) { return std::tie(r.att, r.lin, r.txt); }
inline auto Fields(const TJwwEntBlk& r) { return std::tie(r.att, r.px, r.py, r.nam); }
inline auto Fields(const TJwwEntSld2& r) { return std::tie(r.att, r.Color, r.x1, r.y1, r.x2, r.y2); }
inline auto Fields(const TJwwEntSld3& r) {
  return std::tie(r.att, r.Color, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3);
}
inline auto Fields(const TJwwEntSld4& r) {
  return std::tie(r.att, r.Color, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4);
}
inline auto Fields(const TJwwEntSldC& r) {
  return std::tie(r.att, r.Color, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl);
}
inline auto Fields(const TJwwEntSldD& r) {
  return std::tie(r.att, r.Color, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri);
}
inline auto Fields(const TJwwEntNo& e) { return std::tie(e.yn, e.no); }

template <class Rec>
concept TRecord = requires(const Rec& r) { Fields(r); };

template <TRecord Rec>
bool operator==(const Rec& a, const Rec& b) {
  return Fields(a) == Fields(b);
}

// Every field, texts as their code units in hexadecimal (testsupport::Units).
template <TRecord Rec>
void PrintTo(const Rec& r, std::ostream* os) {
  const auto one = [os](const auto& v) {
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::u16string>) {
      *os << '"' << testsupport::Units(v) << '"';
    } else if constexpr (TRecord<std::decay_t<decltype(v)>>) {
      PrintTo(v, os);
    } else {
      *os << v;
    }
  };
  *os << '{';
  bool first = true;
  std::apply([&](const auto&... f) { ((*os << (first ? "" : " "), one(f), first = false), ...); },
             Fields(r));
  *os << '}';
}
