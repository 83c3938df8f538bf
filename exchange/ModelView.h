// The records a write-back reads: the entity index and each kind's array
// as spans, taken once. A write-back that follows the reader takes them
// over the room reserved for the whole file, which does not move.
#pragma once

#include <cstddef>
#include <span>
#include <tuple>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>

namespace kinds {

template <class Kinds>
struct TSpansOf;
template <class... Kind>
struct TSpansOf<std::tuple<Kind...>> {
  using type = std::tuple<std::span<typename Kind::Record>...>;
};

}  // namespace kinds

struct TModelView {
  std::span<const TJwwEntNo> entries;
  kinds::TSpansOf<kinds::TAll>::type records;

  template <class Kind>
  std::span<typename Kind::Record> Of() const {
    return std::get<static_cast<size_t>(Kind::kCode) - 1>(records);
  }

  // The index and the records in use.
  static TModelView InUse(TJGdata& d) {
    TModelView m;
    m.entries = {d.EntNo.data(), kinds::Used(d.EntN, d.EntNo)};
    kinds::ForEachKind([&](auto k) {
      using Kind = decltype(k);
      std::get<static_cast<size_t>(Kind::kCode) - 1>(m.records) = kinds::InUse<Kind>(d);
    });
    return m;
  }

  // Everything the arrays have room for, records not yet read included:
  // for a reader that only looks at the entries already published.
  static TModelView Reserved(TJGdata& d) {
    TModelView m;
    m.entries = {d.EntNo.data(), d.EntNo.capacity()};
    kinds::ForEachKind([&](auto k) {
      using Kind = decltype(k);
      auto& a = Kind::Array(d);
      std::get<static_cast<size_t>(Kind::kCode) - 1>(m.records) = {a.data(), a.capacity()};
    });
    return m;
  }
};

namespace kinds {

// f(record) with the record of index entry e, typed by its kind; nothing for
// an entry of no kind or past its array.
template <class F>
void ForRecordAt(const TModelView& m, TJwwEntNo e, F&& f) {
  ForEachKind([&](auto k) {
    using Kind = decltype(k);
    if (e.yn != Kind::kCode) return;
    const auto recs = m.Of<Kind>();
    if (e.no >= 0 && static_cast<size_t>(e.no) < recs.size()) f(recs[static_cast<size_t>(e.no)]);
  });
}

}  // namespace kinds
