/*
 * Each frame, turns the helper's count-up state into the panel's visibility, with a countdown that
 * outlasts the count-up.
 */
#include "content/screens/PrestigePresentation.h"

#include "game/meta/prestige/PrestigeAnimationHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace content::screens {

void PrestigePresentation::Awake() {
    if (panel) panel->SetActive(false);
}

void PrestigePresentation::Update() {
    if (!helper || !panel) return;
    const bool playing = helper->IsCountingUp() || PrestigeAnimationHelper::IsPrestigeTutorialPendingThisLoad();
    if (playing) {
        _left = kLingerSeconds;
    } else if (_left > 0.f) {
        // Unscaled time, so a paused or slowed game does not hold the panel open longer.
        _left -= engine::Time::unscaledDeltaTime();
    }
    const bool shown = playing || _left > 0.f;
    if (panel->activeSelf() != shown) panel->SetActive(shown);
}

}  // namespace content::screens
