#include "ui/flow/screens/UIScreenLevelTransition.h"

#include "platform/canvas/Image.h"
#include "platform/render/Material.h"
#include "ui/flow/screens/ScreenShowLog.h"

namespace Vexa::Game::UI::Screens::LevelTransition {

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
    if (!imgTransition) return;
    if (engine::Material* material = imgTransition->material()) material->SetFloat("_Radius", value);
}

}  // namespace Vexa::Game::UI::Screens::LevelTransition
