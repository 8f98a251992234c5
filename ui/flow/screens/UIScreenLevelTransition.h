// The full-screen circle-wipe cover shown while a level is rebuilt; its image's material has the
// float "_Radius", 1 from the start of a show and 0 from the start of a hide.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIScreen.h"

namespace engine {
class Image;
}

namespace Vexa::Game::UI::Screens::LevelTransition {

class UIScreenLevelTransition : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenLevelTransition> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Hide(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void SetRadius(float value);

    engine::Ref<engine::Image> imgTransition;
};

}  // namespace Vexa::Game::UI::Screens::LevelTransition
