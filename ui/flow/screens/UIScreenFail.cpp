/*
 * Registers the hook that shows the screen after a lost level and answers its two buttons, one
 * opening the settings popup while this screen stays up, the other leaving it to replay the level.
 */
#include "ui/flow/screens/UIScreenFail.h"

#include "game/level/LevelManager.h"
#include "game/boot/ScreenHooks.h"
#include "platform/engine/HookSlot.h"
#include "ui/flow/screens/ScreenShowLog.h"
#include "ui/pages/stages/UIPopupSettings.h"

namespace Vexa::Game::UI::Screens::Fail {

namespace {

// A lost level ends on this screen.
VEXA_LINKED_HOOK const bool kLevelFlowHook = (
    ::Vexa::Game::ScreenHooks::ShowFailScreen() =
        [] {
            if (auto* fail = UIScreenFail::Instance()) fail->Show(true);
        },
    true);

}  // namespace

void UIScreenFail::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIScreenFail");
    UIScreen::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIScreenFail::OnClickButtonSettings() {
    if (auto* popup = Popups::Settings::UIPopupSettings::Instance()) popup->Show(true);
}

void UIScreenFail::OnClickButtonRetry() {
    // No callback is passed, so RetryLevel is called right after Hide returns and does not wait
    // for a complete action.
    Hide(true);
    if (auto* level = Vexa::Game::Components::RunnerLevel::LevelManager::Instance()) level->RetryLevel();
}

}  // namespace Vexa::Game::UI::Screens::Fail
