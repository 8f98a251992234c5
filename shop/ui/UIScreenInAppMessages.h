// The overlay of a store purchase or restore: a loading frame, then a success or fail frame.
#pragma once
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIScreen.h"

namespace engine {
class Text;
}

namespace Vexa::Game::UI::Screens::InAppMessages {

class UIScreenInAppMessages : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenInAppMessages> {
public:
    void ShowLoadingMessage();
    void HideLoadingMessage();
    void ShowSuccessMessage();
    void HideSuccessMessage();
    void ShowFailMessage(const std::string& reason);
    void HideFailMessage();

    engine::Ref<engine::GameObject> loadingMessage, messageSuccess, messageFail;
    engine::Ref<engine::Text> txtFailReason;

protected:
    // Fills the store's overlay slot with this screen. Defined beside the slot's filling, so a
    // program that makes the screen always links it.
    void Init() override;
};

}  // namespace Vexa::Game::UI::Screens::InAppMessages
