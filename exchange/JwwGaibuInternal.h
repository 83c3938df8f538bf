// TJGdata's internals, reached by the library and its tests; not installed.
// The running state (the attributes in force while reading and adding, the
// last values written while writing), what only reading and only writing
// keep, and the one way to append an entity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/exchange/JwwSink.h>

struct TJGdata::TInternal {
  using TRunning = TJGdata::TRunning;
  using TReading = TJGdata::TReading;
  using TWriting = TJGdata::TWriting;
  static TRunning& Running(TJGdata& d) { return d.w; }
  static const TRunning& Running(const TJGdata& d) { return d.w; }
  static TReading& Reading(TJGdata& d) { return d.reading; }
  static TWriting& Writing(TJGdata& d) { return d.writing; }

  // The read of every caller: OpenTempFile without a sink (the records are
  // kept in d), ReadTempFile with one.
  static TTempRead Read(TJGdata& d, const std::u16string& fn, linecolor::TJwwSink* sink);
  static void SetLastRead(TJGdata& d, TTempRead r) { d.r_Read = r; }
  // A copy with its records, settings, running state and output lines.
  static TJGdata Copy(const TJGdata& d) { return TJGdata(d); }
};

// The drawing's settings that reading sets, apart from the records and the
// running state: the header values, the current values, the text types,
// the layer tables and the indicated points. to takes from's.
void CopySettings(TJGdata& to, const TJGdata& from);
bool SameSettings(const TJGdata& a, const TJGdata& b);

// The attributes in force: what the next entity read or added receives.
void GetWAttr(const TJGdata& d, TJwwEntAttr& at);

// The text fields of a text read or added (A_Text, the text of A_Dim): code
// no, the points, the text st, and the text settings in force, att.Col
// included.
void FillText(const TJGdata& d, TJwwEntText& t, int32_t no, double x1, double y1, double x2,
              double y2, std::u16string_view st);

// A new entry of the entity index: kind code yn, position no in its array.
void AddEntNo(TJGdata& d, int32_t yn, int32_t no);

// The one way to append an entity of any kind: index entry, count, block
// growth, and a fresh record whose att is the attributes in force.
template <class Kind>
typename Kind::Record& AppendEnt(TJGdata& d) {
  int32_t& count = Kind::Count(d);
  auto& arr = Kind::Array(d);
  AddEntNo(d, Kind::kCode, count);
  ++count;
  GrowBlock(arr, count);
  auto& r = arr[static_cast<size_t>(count) - 1];
  r = typename Kind::Record{};
  GetWAttr(d, r.att);
  return r;
}

// A record read, kept at the end of the model as it is.
template <class Kind>
void Keep(TJGdata& d, typename Kind::Record& r) {
  AppendEnt<Kind>(d) = std::move(r);
}
