#include "app/AutoPlayer.h"

#include "app/UiTree.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace vexa::app {
namespace {

// In the order the game asks for them; one is on screen at a time. A popup the game opens by
// itself (an offer) covers the screen's buttons, so its close button comes first.
constexpr const char* kButtons[] = {"ButtonClose", "ButtonPlay", "ButtonNoThanks", "ButtonContinue", "ButtonRetry"};

// A screen's show animation runs before its buttons take presses; wait that long between taps.
constexpr int kFramesBetweenPresses = 30;
// Looking for the buttons walks every canvas: a few looks a second are enough.
constexpr int kFramesBetweenLooks = 10;

bool Pressable(engine::GameObject* go) {
    return go != nullptr && UiTree::TakesPresses(go) && UiTree::IsInteractable(go) && UiTree::PressProblem(go).empty();
}

}  // namespace

void AutoPlayer::Update() {
    if (_cooldownFrames > 0) {
        --_cooldownFrames;
        return;
    }
    _cooldownFrames = kFramesBetweenLooks;
    if (engine::EventSystem::current() == nullptr || engine::Input::scripted().queuedFrames() > 0) return;
    for (const char* name : kButtons) {
        engine::GameObject* go = UiTree::Find(name, true).object;
        if (!Pressable(go)) continue;
        engine::Input::scripted().Tap(static_cast<const engine::RectTransform*>(go->transform()));
        _presses.emplace_back(name);
        _cooldownFrames = kFramesBetweenPresses;
        return;
    }
}

}  // namespace vexa::app
