// Lets hit feedback of one SoundType through at most once per rendered frame, however many
// bullets hit in it. Callers ask here first, then play the sound and the haptic.
#pragma once
#include "game/boot/SoundType.h"

namespace Vexa::Game::Managers {

class HitFeedbackFrameGate {
public:
    // True for the first request of the type in this frame.
    static bool TryPass(SoundType _type);
    // Forgets every type; also runs on each engine reset (application start, tests).
    static void ResetForDomainReload();
};

}  // namespace Vexa::Game::Managers
