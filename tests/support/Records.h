// One printer for the model's records, so that a failure shows every field.
// The records compare themselves (a defaulted operator==); the printer takes
// them apart by structured binding, so no field list is written here that
// a new field could be missing from.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include <linecolor/exchange/JwwRecords.h>
#include "tests/support/Support.h"

namespace testsupport {

// Stands for a field of any type while the fields are counted.
struct AnyField {
  template <class T>
  operator T() const;
};

// The number of fields of the aggregate Rec: the most initialisers it takes.
template <class Rec, std::size_t... I>
constexpr std::size_t FieldCount(std::index_sequence<I...>) {
  if constexpr (requires { Rec{(void(I), AnyField{})...}; }) {
    return sizeof...(I);
  } else {
    return FieldCount<Rec>(std::make_index_sequence<sizeof...(I) - 1>{});
  }
}

// f(fields...) of a record of up to 13 fields, the most a record has.
template <class Rec, class F>
void WithFields(const Rec& r, F&& f) {
  constexpr std::size_t n = FieldCount<Rec>(std::make_index_sequence<13>{});
  static_assert(n >= 1 && n <= 13, "a record of more fields: add a row below");
  // clang-format off
  if constexpr (n == 1) { const auto& [a] = r; f(a); }
  else if constexpr (n == 2) { const auto& [a, b] = r; f(a, b); }
  else if constexpr (n == 3) { const auto& [a, b, c] = r; f(a, b, c); }
  else if constexpr (n == 4) { const auto& [a, b, c, d] = r; f(a, b, c, d); }
  else if constexpr (n == 5) { const auto& [a, b, c, d, e] = r; f(a, b, c, d, e); }
  else if constexpr (n == 6) { const auto& [a, b, c, d, e, g] = r; f(a, b, c, d, e, g); }
  else if constexpr (n == 7) { const auto& [a, b, c, d, e, g, h] = r; f(a, b, c, d, e, g, h); }
  else if constexpr (n == 8) { const auto& [a, b, c, d, e, g, h, i] = r; f(a, b, c, d, e, g, h, i); }
  else if constexpr (n == 9) { const auto& [a, b, c, d, e, g, h, i, j] = r; f(a, b, c, d, e, g, h, i, j); }
  else if constexpr (n == 10) { const auto& [a, b, c, d, e, g, h, i, j, k] = r; f(a, b, c, d, e, g, h, i, j, k); }
  else if constexpr (n == 11) { const auto& [a, b, c, d, e, g, h, i, j, k, l] = r; f(a, b, c, d, e, g, h, i, j, k, l); }
  else if constexpr (n == 12) { const auto& [a, b, c, d, e, g, h, i, j, k, l, m] = r; f(a, b, c, d, e, g, h, i, j, k, l, m); }
  else { const auto& [a, b, c, d, e, g, h, i, j, k, l, m, o] = r; f(a, b, c, d, e, g, h, i, j, k, l, m, o); }
  // clang-format on
}

template <class T>
concept TRecord = std::is_aggregate_v<T> && std::is_class_v<T>;

// Every field, texts as their code units in hexadecimal (Units).
template <class T>
void PrintField(const T& v, std::ostream* os) {
  if constexpr (std::is_same_v<T, std::u16string> || std::is_same_v<T, TJwwFont>) {
    *os << '"' << Units(static_cast<const std::u16string&>(v)) << '"';
  } else if constexpr (TRecord<T>) {
    *os << '{';
    bool first = true;
    WithFields(v, [&](const auto&... f) {
      ((*os << (first ? "" : " "), PrintField(f, os), first = false), ...);
    });
    *os << '}';
  } else {
    *os << v;
  }
}

}  // namespace testsupport

// GoogleTest finds the printer of a record beside its type.
template <testsupport::TRecord Rec>
void PrintTo(const Rec& r, std::ostream* os) {
  testsupport::PrintField(r, os);
}
