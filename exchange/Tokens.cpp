/*
 * Cuts a line into token views, copying only those tokens whose pieces lie apart in it.
 */
#include "exchange/Tokens.h"

void CutTokens(std::u16string_view line, TJwwTokens& t) {
  for (int32_t k = 0; k < t.n; ++k) t.slot[static_cast<size_t>(k)] = {};
  t.joined.clear();
  t.joins.clear();
  t.n = ScanTokens(line, [&](int32_t k, std::u16string_view part) {
    std::u16string_view& s = t.slot[static_cast<size_t>(k)];
    // Slot numbers only rise during a scan, so the last join is the only one that can still grow.
    if (!t.joins.empty() && t.joins.back().slot == k) {
      t.joined.append(part);
    } else if (s.empty()) {
      s = part;
    } else if (s.data() + s.size() == part.data()) {
      s = std::u16string_view(s.data(), s.size() + part.size());
    } else {
      // The start is kept as an offset, since a later append may move the buffer.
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
