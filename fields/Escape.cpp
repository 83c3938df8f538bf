/*
 * Polls Escape through a replaceable probe held in one atomic pointer.
 */
#include "fields/Escape.h"

#include <atomic>

#include <linecolor/fields/TestHooks.h>
#include "platform/Keyboard.h"

namespace {

std::atomic<linecolor::EscProbe> escProbe{nullptr};

}  // namespace

bool EscPressed() {
  // Loaded once, so the null test and the call use the same pointer even during a swap.
  const linecolor::EscProbe probe = escProbe.load();
  return probe != nullptr ? probe() : platform::EscapeDown();
}

linecolor::EscProbe linecolor::SetEscProbe(EscProbe probe) { return escProbe.exchange(probe); }
