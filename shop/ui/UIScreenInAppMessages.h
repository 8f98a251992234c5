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
    // Defined beside the overlay hook: the class's vtable lives there, so every program that
    // builds the screen also links the hook that shows it.
    ~UIScreenInAppMessages() override;

    void ShowLoadingMessage();
    void HideLoadingMessage();
    void ShowSuccessMessage();
    void HideSuccessMessage();
    void ShowFailMessage(const std::string& reason);
    void HideFailMessage();

    engine::Ref<engine::GameObject> loadingMessage, messageSuccess, messageFail;
    engine::Ref<engine::Text> txtFailReason;
};

}  // namespace Vexa::Game::UI::Screens::InAppMessages
