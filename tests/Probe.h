// Test-only access to TJGdata's internals, through the library's internal
// headers: the running state and the operations behind the public ones.
#pragma once

#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include <linecolor/exchange/JwwGaibu.h>
#include <linecolor/exchange/JwwKinds.h>
#include <linecolor/exchange/JwwStream.h>
#include "exchange/JwwGaibuInternal.h"
#include "exchange/LineRules.h"
#include "exchange/Settings.h"
#include "exchange/Tokens.h"

struct TJGdataProbe {
  // The running state, and what only reading and only writing keep.
  static TJGdata::TInternal::TRunning& W(TJGdata& d) { return TJGdata::TInternal::Running(d); }
  static TJGdata::TInternal::TReading& R(TJGdata& d) { return TJGdata::TInternal::Reading(d); }
  static TJGdata::TInternal::TWriting& O(TJGdata& d) { return TJGdata::TInternal::Writing(d); }

  // Appends to the kind whose array and count are arr and count (yn is its
  // code); fails the test when no kind has them.
  template <class Rec>
  static Rec& AppendEnt(TJGdata& d, int32_t yn, std::vector<Rec>& arr, int32_t& count) {
    Rec* r = nullptr;
    kinds::ForEachKind([&](auto k) {
      using Kind = decltype(k);
      if constexpr (std::is_same_v<typename Kind::Record, Rec>) {
        if (&Kind::Array(d) == &arr && &Kind::Count(d) == &count && Kind::kCode == yn)
          r = &::AppendEnt<Kind>(d);
      }
    });
    if (r == nullptr) throw std::logic_error("AppendEnt: no kind has this array");
    return *r;
  }
  // One line read as a line of a file is, with token slots of its own; a
  // record it makes is kept in d.
  static void ReadLine(TJGdata& d, std::u16string_view line) {
    TJwwTokens tokens;
    ReadLine(d, line, tokens);
  }
  // The same with the caller's token slots.
  static void ReadLine(TJGdata& d, std::u16string_view line, TJwwTokens& tokens) {
    auto keep = linecolor::SinkOf([&d](auto kind, auto& r) { Keep<decltype(kind)>(d, r); });
    InterpretLine(d, line, tokens, keep);
  }
};
