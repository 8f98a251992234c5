/*
 * Shows the progress of a store purchase or restore. The purchase code sends steps through a hook
 * set during static initialization, and each step turns one of the three message frames on or off,
 * showing or hiding the whole screen with it where needed.
 */
#include "shop/ui/UIScreenInAppMessages.h"

#include "platform/canvas/Text.h"
#include "services/iap/PurchaseOverlay.h"

namespace Vexa::Game::UI::Screens::InAppMessages {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& frame, bool shown) {
    if (engine::GameObject* object = frame.get()) object->SetActive(shown);
}

// The store's managers show their purchase and restore messages here.
[[maybe_unused]] const bool kOverlayHook = (
    ::Vexa::Core::Managers::PurchaseOverlay::Overlay() =
        [](::Vexa::Core::Managers::PurchaseOverlay::Step step, const std::string& message) {
            using Step = ::Vexa::Core::Managers::PurchaseOverlay::Step;
            UIScreenInAppMessages* screen = UIScreenInAppMessages::Instance();
            // False tells the caller that no screen exists to take the step.
            if (screen == nullptr) return false;
            switch (step) {
                // Changes nothing; the return value alone answers whether the screen is there.
                case Step::Present: break;
                case Step::ShowLoading: screen->ShowLoadingMessage(); break;
                // Ends the overlay altogether, so the screen hides too. HideLoadingMessage leaves
                // the screen up because the success and fail messages also call it just before
                // showing their own frame.
                case Step::HideLoading:
                    screen->HideLoadingMessage();
                    screen->Hide(false);
                    break;
                case Step::ShowSuccess: screen->ShowSuccessMessage(); break;
                case Step::HideSuccess: screen->HideSuccessMessage(); break;
                case Step::ShowFail: screen->ShowFailMessage(message); break;
                case Step::HideFail: screen->HideFailMessage(); break;
            }
            return true;
        },
    true);

}  // namespace

UIScreenInAppMessages::~UIScreenInAppMessages() = default;

void UIScreenInAppMessages::ShowLoadingMessage() {
    Show(false, {}, [this] { SetShown(loadingMessage, true); });
}

void UIScreenInAppMessages::HideLoadingMessage() { SetShown(loadingMessage, false); }

void UIScreenInAppMessages::ShowSuccessMessage() {
    HideLoadingMessage();
    // After loading the screen is normally still up, so it is shown again only if it is not
    // visible.
    if (!IsVisible()) Show(false);
    SetShown(messageSuccess, true);
}

void UIScreenInAppMessages::HideSuccessMessage() {
    SetShown(messageSuccess, false);
    Hide(false);
}

void UIScreenInAppMessages::ShowFailMessage(const std::string& reason) {
    HideLoadingMessage();
    // The reason is written before the frame is turned on, so an earlier failure's text does not
    // appear.
    if (engine::Text* text = txtFailReason.get()) text->SetText(reason);
    if (!IsVisible()) Show(false);
    SetShown(messageFail, true);
}

void UIScreenInAppMessages::HideFailMessage() {
    SetShown(messageFail, false);
    Hide(false);
}

}  // namespace Vexa::Game::UI::Screens::InAppMessages
