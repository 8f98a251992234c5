// The screen after a won level that did not end through the era portal: what the run collected,
// the era progress bar, the portal of the era ahead, and the level-end double reward (the run's
// coin and gem tallies paid again). Leaving it loads the next level.
#pragma once
#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Ease.h"
#include "ui/framework/UIScreen.h"

class DB_Era;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}
namespace Vexa::UI::Core::Components {
class UISlider;
}
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screens::Complete {

class UIScreenComplete : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenComplete> {
public:
    using Button = Vexa::UI::Core::Components::Button::UIButton;
    using Slider = Vexa::UI::Core::Components::UISlider;

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;

    // Bars, bound in the scene.
    void SetupProgressBar();
    void PlayProgressBar();
    void SetupPrestigeBar();
    void PlayPrestigeBar();

    // Controls.
    void OnClickBtnNoThanks();
    void OnClickBtnWatchAd();
    void ProceedToNextLevel();

    // Slot texts, bound in the scene with the slot's text.
    void SetCoinSlotText(engine::Text* text);
    void SetGemSlotText(engine::Text* text);
    void SetGoldSlotText(engine::Text* text);
    void SetPrestigeCurrencySlotText(engine::Text* text);
    void SetCoinSlotTextDoubled(engine::Text* text);
    void SetGemSlotTextDoubled(engine::Text* text);
    void SetGoldSlotTextDoubled(engine::Text* text);
    void SetPrestigeCurrencySlotTextDoubled(engine::Text* text);
    std::string GetLevelCollectedCoinAmount() const;
    std::string GetLevelCollectedGemAmount() const;
    std::string GetLevelCollectedGoldAmount() const;
    std::string GetLevelCollectedPrestigeCurrencyAmount() const;

    // The era after the current one: the next of its timeline, else the first of the next.
    static DB_Era* NextEra();
    static DB_Era* CurrentEra();

    // Scene references.
    engine::Ref<Button> btnNoThanks, btnWatchAd, btnContinue;
    engine::Ref<engine::Image> img_rewardedIcon;
    engine::Ref<engine::Text> txt_rewardedPrice;
    engine::Ref<engine::GameObject> rewardedAdPurchaseLimitContainer;
    engine::Ref<engine::Text> rewardedAdPurchaseLimitText, txtWatchAdHint;
    engine::Ref<Slider> progressBar;
    engine::Ref<engine::Text> progressBarText;
    engine::Ref<Slider> sliderPrestigeBar;
    engine::Ref<engine::Text> txtPrestigeBar, txtPrestigeLevel;
    engine::Ref<engine::Image> nextEraPortalImage;
    engine::Ref<engine::Text> txtNextEra;
    float progressBarAnimationDuration = 1.f;
    tween::Ease progressBarEase = tween::Ease::OutQuad;
    float prestigeBarAnimationDuration = 1.f;
    tween::Ease prestigeBarEase = tween::Ease::OutQuad;
    engine::Ref<engine::GameObject> rewards2Elements, rewards3Elements;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> FbDouble, fbOnPrestigeFulled;

    bool IsRewardReceived() const { return isRewardReceived; }

    void OnDisable() override;

private:
    tasks::Task<> WaitForAdAndShowButton(tasks::CancellationToken token);
    tasks::Task<> RefreshInteractableLoop(tasks::CancellationToken token);
    void ShowWatchButton(bool interactable);
    void ApplyDoubleRewardWatchButtonUiOnce();
    static bool PaidDoubleNow();
    bool RedrawDoubleIfPhaseChanged();
    void GrantLevelEndDoubleRewardAndPlayFeedback(bool usedPaidPath);
    void LeaveWithoutInterstitial();
    void CancelShow();

    float progressBarStartProgress = 0.f, progressBarTargetProgress = 0.f, progressBarTargetValue = 0.f;
    int prestigeBarInterval = 15, prestigeBarStartLevels = 0, prestigeBarTargetLevels = 0;
    float prestigeBarTargetValue = 1.f;
    bool isRewardReceived = false;
    bool pendingUsedPaidPathForCurrentAd = false;
    bool pendingShowInterstitialOnProceed = false;
    bool doubleRewardWatchButtonVisualsApplied = false;
    bool shownPaidDouble = false;  // the watch button last showed the price, not the ad
    bool hasLeft = false;
    bool doubleGranted = false;  // the double of this show was paid out
    std::unique_ptr<tasks::CancellationTokenSource> showCts;
};

}  // namespace Vexa::Game::UI::Screens::Complete
