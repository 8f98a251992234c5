/*
 * Connects level loads to the full-screen cover and sets the cover material's radius. The hook
 * finds the screen instance at call time and passes on the caller's callback, and the result tells
 * the caller whether there was a screen to take the request. Both Show and Hide write the radius
 * before handing over to the base screen.
 */
#include "ui/flow/screens/UIScreenLevelTransition.h"

#include "platform/canvas/Image.h"
#include "platform/engine/HookSlot.h"
#include "platform/render/Material.h"
#include "game/boot/ScreenHooks.h"
#include "ui/flow/screens/ScreenShowLog.h"

namespace Vexa::Game::UI::Screens::LevelTransition {

namespace {

// The level loads cover the screen while they build; `done` is held by the screen alone.
VEXA_LINKED_HOOK const bool kLevelFlowHook = (
    ::Vexa::Game::ScreenHooks::LevelTransition() =
        [](bool show, std::function<void()> done) {
            UIScreenLevelTransition* transition = UIScreenLevelTransition::Instance();
            // Without a screen the callback is dropped unrun, and false is the caller's only sign
            // of it.
            if (transition == nullptr) return false;
            if (show) transition->Show(true, {}, std::move(done));
            else transition->Hide(true, {}, std::move(done));
            return true;
        },
    true);

}  // namespace

void UIScreenLevelTransition::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIScreenLevelTransition");
    SetRadius(1.f);
    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIScreenLevelTransition::Hide(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    SetRadius(0.f);
    UIScreen::Hide(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIScreenLevelTransition::SetRadius(float value) {
    // A missing image or material skips only the radius; the show or hide itself still goes on.
    if (!imgTransition) return;
    if (engine::Material* material = imgTransition->material()) material->SetFloat("_Radius", value);
}

}  // namespace Vexa::Game::UI::Screens::LevelTransition
