// A marked hook compiled on its own, as a hook file of the game is: the batch check lets it pass.
#include "platform/engine/HookSlot.h"

namespace {
volatile int g_alone = 0;
VEXA_LINKED_HOOK const bool kAlone = (g_alone = 1, true);
}  // namespace

int AloneCount() { return g_alone; }
