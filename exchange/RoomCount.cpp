// The count for room: before the file is read, how many records each kind
// may get, so that the arrays are taken at once and never move while the
// lines are interpreted. A large text is counted in two halves, the second
// on a thread of its own.
#include "exchange/RoomCount.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include <linecolor/exchange/JwwKinds.h>
#include "exchange/LineRules.h"
#include "exchange/MemLinesInternal.h"
#include "exchange/Tokens.h"
#include "fields/TextCodec.h"
#include "platform/LargePages.h"

namespace {

template <class T>
void ReserveMore(std::vector<T>& v, int32_t count, int64_t more) {
  if (more == 0) return;
  const int64_t want = std::max<int64_t>(count, 0) + more + 999;
  if (static_cast<int64_t>(v.capacity()) >= want) return;
  v.reserve(static_cast<size_t>(want));
  platform::AdviseLargePages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(T));
}

// What the lines of a text need: how many meet each rule, and the lines and
// bytes of those that hold anything (blank lines cost no room in the
// answer).
struct TLineCount {
  std::vector<int64_t> hits = std::vector<int64_t>(RuleCount());
  size_t lines = 0, bytes = 0;
  size_t settled = 0;  // where the last line that sets answer settings ends

  // The lines of text, which starts at byte `at` of the whole.
  void Add(std::string_view text, size_t at) {
    std::string word;
    ForEachLine(text, [&](std::string_view line) {
      word.clear();
      const int32_t n = ScanTokens(
          line,
          [&](int32_t k, std::string_view part) {
            if (k == 0) word.append(part);
          },
          TScan::Count);
      if (n == 1 && word.empty()) return;
      if (SetsAnswerSettings(word))
        settled = at + static_cast<size_t>(line.data() + line.size() - text.data());
      ++lines;
      bytes += line.size() + 2;
      const size_t rule = MatchRule(std::string_view(word), n);
      if (rule < hits.size()) ++hits[rule];
    });
  }
  // The count of the text that follows.
  void Add(const TLineCount& other) {
    for (size_t r = 0; r < hits.size(); ++r) hits[r] += other.hits[r];
    lines += other.lines;
    bytes += other.bytes;
    settled = std::max(settled, other.settled);
  }
};

// Below this a second thread costs more than it saves.
constexpr size_t kHalfOnItsOwn = size_t{1} << 20;

}  // namespace

size_t ReserveForLines(TJGdata& d, std::string_view text) {
  // Each line counts by itself: a large text is counted in two halves, the
  // second on a thread of its own.
  TLineCount count;
  const size_t half =
      text.size() >= 2 * kHalfOnItsOwn ? PieceEnd(text, 0, text.size() / 2) : text.size();
  std::future<TLineCount> second;
  if (half < text.size()) {
    try {
      second = std::async(std::launch::async, [rest = text.substr(half), half] {
        TLineCount c;
        c.Add(rest, half);
        return c;
      });
    } catch (const std::system_error&) {  // no thread to be had: one counts all
    }
  }
  count.Add(text.substr(0, second.valid() ? half : text.size()), 0);
  if (second.valid()) count.Add(second.get());
  const auto& hits = count.hits;
  std::array<int64_t, 16> bound{};  // records each kind may get
  int64_t any = 0;                  // entries EntNo may get
  for (size_t r = 0; r < hits.size(); ++r) {
    const TKindSet adds = RuleAdds(r);
    if (adds != 0) any += hits[r];
    for (size_t code = 0; code < bound.size(); ++code)
      if ((adds >> code) & 1u) bound[code] += hits[r];
  }
  ReserveMore(d.EntNo, d.EntN, any);
  kinds::ForEachKind([&](auto k) {
    using Kind = decltype(k);
    ReserveMore(Kind::Array(d), Kind::Count(d), bound[Kind::kCode]);
  });
  // A write-back answers about as many lines and bytes as it read; an
  // eighth more leaves room for the attribute lines a rule adds.
  TMemLines::TInternal::Reserve(d.t_Mem, count.bytes + count.bytes / 8,
                                count.lines + count.lines / 8);
  return count.settled;
}
