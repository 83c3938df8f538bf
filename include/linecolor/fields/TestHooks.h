// What a test of a tool puts in place of the user: the Escape key. Not for
// the tool itself, which asks the keyboard through the write-backs.
#pragma once

namespace linecolor {

// Whether Escape is held, as a test would have it; null asks the keyboard
// (never held on Linux). The write-backs and AnswerTempFile poll it at the
// first entity and every 100th.
using EscProbe = bool (*)();
// Puts probe in place, for every thread; returns the probe that was in
// place, to be put back when the test ends.
EscProbe SetEscProbe(EscProbe probe);

}  // namespace linecolor
