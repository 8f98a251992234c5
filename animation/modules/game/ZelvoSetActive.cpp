/*
 * Init, entry and exit each run the base step and then pass their own setting to SetActive, which
 * writes it to the game object of each non-null target.
 */
#include "animation/modules/game/ZelvoSetActive.h"

#include "platform/engine/GameObject.h"

namespace Vexa::Core::CustomZelvoModules {

void ZelvoSetActive::OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) {
    ZelvoClipWithTarget::OnInit(player, isPreviewing, playDirection);
    SetActive(activeOnInit);
}

void ZelvoSetActive::Enter() {
    ZelvoClipWithTarget::Enter();
    SetActive(activeOnEnter);
}

void ZelvoSetActive::Exit() {
    ZelvoClipWithTarget::Exit();
    SetActive(activeOnExit);
}

void ZelvoSetActive::SetActive(ActiveType type) {
    // None keeps the state an object already has.
    if (type == ActiveType::None) return;
    for (const auto& t : targets.GetTargets())
        if (t) t->gameObject()->SetActive(type == ActiveType::Enabled);
}

}  // namespace Vexa::Core::CustomZelvoModules
