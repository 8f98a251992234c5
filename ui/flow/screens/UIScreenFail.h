// The screen after a lost level: settings and Retry, which replays the same level.
#pragma once
#include "ui/framework/UIScreen.h"

namespace Vexa::Game::UI::Screens::Fail {

class UIScreenFail : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenFail> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void OnClickButtonSettings();
    void OnClickButtonRetry();
};

}  // namespace Vexa::Game::UI::Screens::Fail
