// The tokens of the lines being read: how a line is cut, and the slots
// that hold its tokens.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// One set serves every line of a file. A token is a view into the line
// itself; only a token that the scan had to piece together (a control
// character dropped inside it) is copied, into joined. So reading neither
// copies the line into its tokens nor allocates for each line. The views
// are valid while the line and the set are.
struct TJwwTokens {
  static constexpr int32_t kSlots = 400;
  std::array<std::u16string_view, kSlots> slot;
  int32_t n = 0;  // only the first n slots hold anything

  // The pieced-together tokens, one after another, and where each starts.
  struct TJoin {
    int32_t slot;
    size_t from;
  };
  std::u16string joined;
  std::vector<TJoin> joins;
};

// Units the scan treats specially: control characters everywhere, and in the
// leading part the blank, the double quote and "=". Everything else, the
// half-width katakana and both halves of a surrogate pair included, goes into
// the current slot unchanged, so a pair is never split. All of them are
// ASCII, and no byte of a multi-byte UTF-8 or CP932 character is one of
// them, so the scan reads the bytes of such a line as it reads its text.
template <class Unit>
constexpr bool IsSpecial(Unit unit, bool lead) {
  const auto c = static_cast<std::make_unsigned_t<Unit>>(unit);
  return c < 0x20 || (lead && (c == ' ' || c == '"' || c == '='));
}

// Cuts line into tokens, handing each piece of token k to put(k, piece), and
// returns the token count n. A line with more than 400 tokens keeps its
// first 400 exactly, drops the rest and has n = 400. No count test asks for
// more than 17 tokens, so every rule decides as it would with unlimited
// slots, and no value a rule reads lies beyond token 356; only a name line
// of that length loses its tail. Always inlined: it runs for every line
// read, and as a call it cost about 1 % of a whole run's instructions
// (callgrind, 1 000 000 entities).
template <class Unit, class Put>
[[gnu::always_inline]] inline int32_t ScanTokens(std::basic_string_view<Unit> line, Put&& put) {
  int32_t cur = 0;      // kSlots once the slots are full: the rest is dropped
  bool filled = false;  // the current token holds something
  bool lead = true;
  const auto piece = [&](std::basic_string_view<Unit> part) {
    if (cur < TJwwTokens::kSlots) put(cur, part);
    filled = true;
  };
  size_t i = 0;
  while (i < line.size()) {
    const Unit c = line[i];
    if (!IsSpecial(c, lead)) {
      size_t j = i + 1;
      while (j < line.size() && !IsSpecial(line[j], lead)) ++j;
      piece(line.substr(i, j - i));
      i = j;
      continue;
    }
    if (lead && c == '"') {
      lead = false;
    } else if (lead && c == '=') {
      piece(line.substr(i, 1));
      lead = false;
    } else if (lead && (c == ' ' || c == '\t')) {
      if (cur < TJwwTokens::kSlots && filled) {
        ++cur;
        filled = false;
      }
    }  // any other control character is dropped
    ++i;
  }
  return std::min(cur, TJwwTokens::kSlots - 1) + 1;
}

// The tokens of line in the slots; the slots used by the previous line
// (t.n of them) are emptied first. A token of one piece, or of pieces that
// follow one another in the line, is a view of the line; one whose pieces
// have a dropped character between them is copied into t.joined. Inline:
// it runs once for every line read, inside the reader's loop.
inline void CutTokens(std::u16string_view line, TJwwTokens& t) {
  for (int32_t k = 0; k < t.n; ++k) t.slot[static_cast<size_t>(k)] = {};
  t.joined.clear();
  t.joins.clear();
  t.n = ScanTokens(line, [&](int32_t k, std::u16string_view part) {
    std::u16string_view& s = t.slot[static_cast<size_t>(k)];
    if (!t.joins.empty() && t.joins.back().slot == k) {
      t.joined.append(part);
    } else if (s.empty()) {
      s = part;
    } else if (s.data() + s.size() == part.data()) {
      s = std::u16string_view(s.data(), s.size() + part.size());
    } else {
      t.joins.push_back({k, t.joined.size()});
      t.joined.append(s);
      t.joined.append(part);
    }
  });
  // The views into t.joined only now that it has stopped growing.
  const std::u16string_view joined = t.joined;
  for (size_t j = 0; j < t.joins.size(); ++j) {
    const size_t from = t.joins[j].from;
    const size_t to = j + 1 < t.joins.size() ? t.joins[j + 1].from : joined.size();
    t.slot[static_cast<size_t>(t.joins[j].slot)] = joined.substr(from, to - from);
  }
}
