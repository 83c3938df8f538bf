// Selections written the way the host writes them, from a seed: every kind
// of entity in every form the host gives it, for tests that read, answer and
// read again. The same seed always gives the same text.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// The exchange file's text, each line ended by CR LF: header lines, then
// about `entities` entities, each after the attribute lines whose values
// change. Among them: polylines with marks inside, dimensions whose line
// lies on another layer and pen than their value, block insertions whose
// names hold blanks, double quotes or nothing, texts of each word and of
// numbered, free and unknown text types, solids of every kind in RGB
// colours, attribute marks and indicated-point numbers. No entity lacks a
// shape (the answer leaves those out), and no entity has both the fourth
// and the fifth attribute mark (the answer keeps only the fifth).
std::u16string HostSelection(uint64_t seed, int entities);

}  // namespace testsupport
