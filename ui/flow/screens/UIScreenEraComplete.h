// The screen after a won level that ended through the era portal: the run's coins and gems, and
// Continue, which grants 10 Energy and loads the next era.
#pragma once
#include <string>

#include "platform/engine/Ref.h"
#include "ui/framework/UIScreen.h"

namespace engine {
class Text;
}
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screens::Complete {

class UIScreenEraComplete : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenEraComplete> {
public:
    static constexpr int ContinueEnergy = 10;

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void OnClickBtnContinue();

    void SetCoinSlotText(engine::Text* text);
    void SetGemSlotText(engine::Text* text);
    std::string GetLevelCollectedCoinAmount() const;
    std::string GetLevelCollectedGemAmount() const;

    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> continueBtn;

private:
    bool hasContinued = false;
};

}  // namespace Vexa::Game::UI::Screens::Complete
