// TJGdata's internals, reached by the library and its tests; not installed.
// The running state (the attributes in force while reading and adding, the
// last values written while writing), and the one way to append an entity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>

struct TJGdata::TInternal {
  using TRunning = TJGdata::TRunning;
  using TWatch = TJGdata::TWatch;
  static TRunning& Running(TJGdata& d) { return d.w; }
  static const TRunning& Running(const TJGdata& d) { return d.w; }

  // OpenTempFile, followed by watch (may be null) as it reads.
  static TTempRead Read(TJGdata& d, const std::u16string& fn, TWatch* watch);
  // A model that holds d's settings, current values and running state, but
  // none of its records, polyline segments or output lines.
  static std::unique_ptr<TJGdata> SettingsOf(TJGdata& d);
};

// Told by OpenTempFile how its read goes, between two lines: what the write-
// back reads of the whole file's settings is final once the lines before
// byte `settled` of the text have been read. All of them run on the reading
// thread.
struct TJGdata::TWatch {
  // The count for room is done: the text has `total` bytes.
  virtual void Counted(TJGdata& d, std::size_t settled, std::size_t total) = 0;
  // The lines of the first `through` bytes of the text are in d.
  virtual void Read(TJGdata& d, std::size_t through) = 0;
  // The arrays of d are about to move, or the read has failed and d goes.
  virtual void Stop() = 0;

 protected:
  ~TWatch() = default;
};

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
// Whether GrowBlock(v, count) would move v's records.
template <class T>
bool GrowthMoves(const std::vector<T>& v, int32_t count) {
  return StartsBlock(count) && v.capacity() < BlockLength(count);
}

template <class Kind>
typename Kind::Record& AppendEnt(TJGdata& d) {
  int32_t& count = Kind::Count(d);
  auto& arr = Kind::Array(d);
  if (TJGdata::TInternal::TWatch* watch = TJGdata::TInternal::Running(d).Watch;
      watch != nullptr && (GrowthMoves(arr, count + 1) || GrowthMoves(d.EntNo, d.EntN + 1)))
    watch->Stop();
  AddEntNo(d, Kind::kCode, count);
  ++count;
  GrowBlock(arr, count);
  auto& r = arr[static_cast<size_t>(count) - 1];
  r = typename Kind::Record{};
  GetWAttr(d, r.att);
  return r;
}
