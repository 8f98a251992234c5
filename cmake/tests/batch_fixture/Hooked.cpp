// A marked hook, as the game's hook files hold: the batch check must find it in a batch.
#include "platform/engine/HookSlot.h"

namespace {
volatile int g_hooked = 0;
VEXA_LINKED_HOOK const bool kHooked = (g_hooked = 1, true);
}  // namespace

int HookedCount() { return g_hooked; }
