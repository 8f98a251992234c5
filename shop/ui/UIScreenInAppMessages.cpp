#include "shop/ui/UIScreenInAppMessages.h"

#include "platform/canvas/Text.h"

namespace Vexa::Game::UI::Screens::InAppMessages {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& frame, bool shown) {
    if (engine::GameObject* object = frame.get()) object->SetActive(shown);
}

}  // namespace

void UIScreenInAppMessages::ShowLoadingMessage() {
    Show(false, {}, [this] { SetShown(loadingMessage, true); });
}

void UIScreenInAppMessages::HideLoadingMessage() { SetShown(loadingMessage, false); }

void UIScreenInAppMessages::ShowSuccessMessage() {
    HideLoadingMessage();
    if (!IsVisible()) Show(false);
    SetShown(messageSuccess, true);
}

void UIScreenInAppMessages::HideSuccessMessage() {
    SetShown(messageSuccess, false);
    Hide(false);
}

void UIScreenInAppMessages::ShowFailMessage(const std::string& reason) {
    HideLoadingMessage();
    if (engine::Text* text = txtFailReason.get()) text->SetText(reason);
    if (!IsVisible()) Show(false);
    SetShown(messageFail, true);
}

void UIScreenInAppMessages::HideFailMessage() {
    SetShown(messageFail, false);
    Hide(false);
}

}  // namespace Vexa::Game::UI::Screens::InAppMessages
