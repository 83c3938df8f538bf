// Test-only access to the private running state and operations of TJGdata.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include "exchange/Tokens.h"

struct TJGdataProbe {
  // Running state.
  static bool& FlgLGrp(TJGdata& d) { return d.w_FlgLGrp; }
  static bool& FlgLay(TJGdata& d) { return d.w_FlgLay; }
  static bool& FlgCol(TJGdata& d) { return d.w_FlgCol; }
  static bool& FlgLtp(TJGdata& d) { return d.w_FlgLtp; }
  static bool& FlgWid(TJGdata& d) { return d.w_FlgWid; }
  static bool& FlgMjs(TJGdata& d) { return d.w_FlgMjs; }
  static bool& FlgMbs(TJGdata& d) { return d.w_FlgMbs; }
  static bool& FlgFont(TJGdata& d) { return d.w_FlgFont; }
  static bool& FlgPCol(TJGdata& d) { return d.w_FlgPCol; }
  static bool& FlgSCol(TJGdata& d) { return d.w_FlgSCol; }
  static int32_t& IPNo(TJGdata& d) { return d.w_IPNo; }
  static int32_t& LGrp(TJGdata& d) { return d.w_LGrp; }
  static int32_t& Lay(TJGdata& d) { return d.w_Lay; }
  static int32_t& Col(TJGdata& d) { return d.w_Col; }
  static int32_t& Ltp(TJGdata& d) { return d.w_Ltp; }
  static int32_t& Wid(TJGdata& d) { return d.w_Wid; }
  static int32_t& Mjs(TJGdata& d) { return d.w_Mjs; }
  static double& MjsW(TJGdata& d) { return d.w_MjsW; }
  static double& MjsH(TJGdata& d) { return d.w_MjsH; }
  static double& MjsD(TJGdata& d) { return d.w_MjsD; }
  static int32_t& MjsC(TJGdata& d) { return d.w_MjsC; }
  static int32_t& Mbs(TJGdata& d) { return d.w_Mbs; }
  static TJwwFont& Font(TJGdata& d) { return d.w_Font; }
  static int32_t& Attr(TJGdata& d) { return d.w_Attr; }
  static int32_t& CrvNo(TJGdata& d) { return d.w_CrvNo; }
  static bool& CrvFl(TJGdata& d) { return d.w_CrvFl; }
  static bool& DimFl(TJGdata& d) { return d.w_DimFl; }
  static int32_t& PtCol(TJGdata& d) { return d.w_PtCol; }
  static int32_t& SlCol(TJGdata& d) { return d.w_SlCol; }

  // Private operations.
  static void AddEntNo(TJGdata& d, int32_t yn, int32_t no) { d.AddEntNo(yn, no); }
  static void GetWAttr(TJGdata& d, TJwwEntAttr& at) { d.GetWAttr(at); }
  // Appends to the kind whose array and count are arr and count (yn is its
  // code); fails the test when no kind has them.
  template <class Rec>
  static Rec& AppendEnt(TJGdata& d, int32_t yn, std::vector<Rec>& arr,
                        int32_t& count) {
    Rec* r = nullptr;
    kinds::ForEachKind([&](auto k) {
      using Kind = decltype(k);
      if constexpr (std::is_same_v<typename Kind::Record, Rec>) {
        if (&Kind::Array(d) == &arr && &Kind::Count(d) == &count && Kind::kCode == yn)
          r = &d.AppendEnt<Kind>();
      }
    });
    if (r == nullptr) throw std::logic_error("AppendEnt: no kind has this array");
    return *r;
  }
  static void ReadTempLine(TJGdata& d, const std::u16string& line) {
    d.ReadTempLine(line);
  }
  // A line read with token slots that the caller keeps, as a file's lines are.
  static void ReadTempLine(TJGdata& d, std::u16string_view line, TJwwTokens& tokens) {
    d.ReadTempLine(line, tokens);
  }
  static void ReserveForLines(TJGdata& d, std::string_view body) {
    d.ReserveForLines(body);
  }
  static int32_t MapCol(TJGdata& d, int32_t c) { return d.MapCol(c); }
  static int32_t MapLtp(TJGdata& d, int32_t l) { return d.MapLtp(l); }
  static int32_t ColToRGB(TJGdata& d, int32_t c) { return d.ColToRGB(c); }
};
