/*
 * Keeps the prestige button in step with the prestige manager and the wallet: locked or unlocked
 * content, pending currency, level progress, and a dot counting the upgrades that can be bought
 * now. Awake subscribes to level, prestige and wallet events, and each handler redraws just the
 * parts its event can affect. Start draws everything once, and OnDestroy ends the subscriptions.
 * The progress display also remembers whether it was last ready, so its animations play on a
 * change and not on every refresh.
 */
#include "ui/pages/prestige/PrestigeButton.h"

#include <algorithm>

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/skills/DB_StatPrestige.h"
#include "game/boot/WalletManager.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Debug.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/DOVirtual.h"
#include "services/analytics/AnalyticManager.h"
#include "ui/flow/prestige/UIPrestigeButtonUpgradeProperty.h"
#include "ui/framework/UISlider.h"
#include "ui/pages/prestige/UIPopUpPrestige.h"
#include "ui/pages/stages/AlertManagers.h"

namespace Vexa::Game::UI::Popups::Prestige {

using Components::Upgrade::UIPrestigeButtonUpgradeProperty;
using Core::Managers::EventManager;
using Managers::PrestigeManager;
using Managers::WalletManager;

namespace {

bool IsPrestigeBalance(const DB_CurrencyBalance* balance) {
    // The middle test matters: without it, a balance with no currency would match when the
    // prestige currency is missing too, since null equals null.
    return balance && balance->Currency() && balance->Currency() == DB_Currency::E_Prestige();
}

}  // namespace

void PrestigeButton::Awake() {
    // Listens only while the game is running, so an object woken in any other mode attaches no
    // handlers.
    if (engine::Application::isPlaying()) SubscribeToEvents();
}

void PrestigeButton::OnEnable() { RefreshLockedUnlockedContent(); }

void PrestigeButton::Start() { RefreshAll(); }

void PrestigeButton::OnDestroy() { UnsubscribeFromEvents(); }

void PrestigeButton::SubscribeToEvents() {
    if (subscribed) return;
    // Set before the sources are looked up, so a second call never doubles a handler. It also
    // means the event manager, prestige manager and wallet must exist by now: a later call does
    // not come back for one that was missing.
    subscribed = true;
    if (EventManager::HasInstance() && DB_EventBus::MetaDefault()) {
        if (DB_EventBus* key = DB_EventBus::E_OnLevelStart())
            levelStartListening = EventManager::Listen(key, [this](const Core::EventPayload*) {
                // RefreshAll returns early without a prestige manager, so this call makes sure
                // that the locked content is shown even then.
                RefreshLockedUnlockedContent();
                RefreshAll();
            });
        if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad())
            levelLoadListening = EventManager::Listen(key, [this](const Core::EventPayload*) {
                RefreshLockedUnlockedContent();
                RefreshPendingCurrency();
                RefreshLevelInterval();
                RefreshPrestigeLevelProgress();
                // The reason this handler lists the steps instead of calling RefreshAll: a level
                // load has to forget the earlier ready state, and RefreshAll keeps it.
                RefreshProgressFill(true);
                UpdateDotText();
            });
    }
    if (PrestigeManager* prestige = PrestigeManager::Instance()) {
        progressSub = prestige->ActionPrestigeLevelProgressChanged.SubscribeScoped([](int) {});
        // Pending currency has its own text, so this handler redraws that as well as the dot.
        pendingSub = prestige->ActionPendingCurrencyChanged.SubscribeScoped([this](std::int64_t) {
            RefreshPendingCurrency();
            UpdateDotText();
        });
        // A stat upgrade, a tier or a prestige level can each change which upgrades pass
        // IsButtonAffordable, so these three events recount the dot.
        statSub = prestige->ActionStatUpgraded.SubscribeScoped([this](DB_StatPrestige*, int) { UpdateDotText(); });
        tierSub = prestige->ActionTierUp.SubscribeScoped([this](DB_PrestigeTier*) { UpdateDotText(); });
        levelUpSub = prestige->ActionPrestigeLevelUp.SubscribeScoped([this](int) { UpdateDotText(); });
    }
    if (WalletManager* wallet = WalletManager::Instance()) {
        addSub =
            wallet->ActionBalanceAdd.SubscribeScoped([this](DB_CurrencyBalance* b, engine::GameObject*, int, bool) {
                // The wallet reports every currency; without this filter each unrelated gain would
                // search the popup's rows again.
                if (IsPrestigeBalance(b)) UpdateDotText();
            });
        spendSub = wallet->ActionBalanceSpend.SubscribeScoped([this](DB_CurrencyBalance* b) {
            if (IsPrestigeBalance(b)) UpdateDotText();
        });
    }
}

void PrestigeButton::UnsubscribeFromEvents() {
    if (!subscribed) return;
    // Clearing the flag lets a later SubscribeToEvents attach everything afresh.
    subscribed = false;
    levelStartListening.Reset();
    levelLoadListening.Reset();
    progressSub.Reset();
    pendingSub.Reset();
    statSub.Reset();
    tierSub.Reset();
    levelUpSub.Reset();
    addSub.Reset();
    spendSub.Reset();
}

void PrestigeButton::RefreshAll() {
    if (!PrestigeManager::Instance()) {
        engine::Debug::LogWarning("[PrestigeButton] PrestigeManager.Instance is null. Cannot refresh displays.");
        return;
    }
    RefreshLockedUnlockedContent();
    RefreshPendingCurrency();
    RefreshLevelInterval();
    RefreshPrestigeLevelProgress();
    RefreshProgressFill(false);
    UpdateDotText();
}

void PrestigeButton::RefreshLockedUnlockedContent() {
    PrestigeManager* prestige = PrestigeManager::Instance();
    // A missing manager counts as locked, so exactly one of the two contents is switched on in
    // every case.
    const bool unlocked = prestige && prestige->IsPrestigeUnlocked();
    if (unlockedContent) unlockedContent->SetActive(unlocked);
    if (lockedContent) lockedContent->SetActive(!unlocked);
}

void PrestigeButton::RefreshPendingCurrency() {
    if (!txtPendingCurrency) {
        engine::Debug::LogWarning("[PrestigeButton] txtPendingCurrency is null.");
        return;
    }
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!prestige) return;
    const std::int64_t pending = prestige->GetPendingPrestigeCurrency();
    txtPendingCurrency->SetText(Core::Utilities::LongExtensions::GetPrettyValue(pending));
    engine::Debug::Log(fmt::format("[PrestigeButton] RefreshPendingCurrency: {}", pending));
}

void PrestigeButton::RefreshLevelInterval() {
    if (!txtLevelInterval) {
        engine::Debug::LogWarning("[PrestigeButton] txtLevelInterval is null.");
        return;
    }
    // The interval is static, so unlike its neighbours this text can be filled without a prestige
    // manager instance.
    const int interval = PrestigeManager::LevelInterval();
    txtLevelInterval->SetText(std::to_string(interval));
    engine::Debug::Log(fmt::format("[PrestigeButton] RefreshLevelInterval: {}", interval));
}

void PrestigeButton::RefreshPrestigeLevelProgress() {
    if (!txtPrestigeLevelProgress) {
        engine::Debug::LogWarning("[PrestigeButton] txtPrestigeLevelProgress is null.");
        return;
    }
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!prestige) return;
    const int progress = prestige->GetPrestigeLevelProgress();
    txtPrestigeLevelProgress->SetText(std::to_string(progress));
    engine::Debug::Log(fmt::format("[PrestigeButton] RefreshPrestigeLevelProgress: {}", progress));
}

void PrestigeButton::RefreshProgressFill(bool _resetReadyState) {
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!prestige) return;
    // Forgetting the ready state makes the ready animation play again if progress is still full.
    // If it is not, both values are false and no animation plays.
    if (_resetReadyState) wasReadyForUpgrade = false;
    const int interval = PrestigeManager::LevelInterval();
    const int progress = prestige->GetPrestigeLevelProgress();
    const bool ready = progress >= interval;
    // An interval below 1 gives 0 instead of dividing by it. With an interval of 10, progress 4
    // gives 0.4, and progress 12 gives 1.2, clamped to 1.
    const float target =
        interval >= 1 ? std::clamp(static_cast<float>(progress) / static_cast<float>(interval), 0.f, 1.f) : 0.f;
    // Acts on the change only: going from 9 to 10 out of 10 plays the ready animation once, and 11
    // plays nothing more. Dropping back below 10 plays the other one.
    if (ready != wasReadyForUpgrade) {
        wasReadyForUpgrade = ready;
        if (auto* player = (ready ? fbOnReadyForUpgrade : fbOnNotReadyForUpgrade).get()) player->PlayAnimation();
    }
    if (engine::Image* image = imgProgressFill.get()) {
        // Stops the fill and colour tweens of an earlier refresh, which would otherwise go on
        // writing to the same image against the new ones. It has to come before both are started.
        tween::Kill(image);
        tween::DOFillAmount(image, target, 0.3f).SetEase(tween::Ease::OutQuad).SetLink(gameObject());
        tween::DOColor(image, ready ? readyForUpgradeColor : initColor, 0.3f)
            .SetEase(tween::Ease::OutQuad)
            .SetLink(gameObject());
        engine::Debug::Log(fmt::format("[PrestigeButton] RefreshProgressFill - Image fillAmount: {}, Color: {}", target,
                                       ready ? "readyForUpgradeColor" : "initColor"));
    }
    if (auto* slider = sliderProgress.get()) {
        tween::Kill(slider);
        // Starts from the slider's present value, so a refresh in the middle of a move carries on
        // from there without a jump. The lambda holds a Ref and tests it at each step, so it does
        // nothing once the slider is gone.
        tween::DOVirtual::Float(slider->value(), target, 0.3f,
                                [ref = engine::Ref<Vexa::UI::Core::Components::UISlider>(slider)](float v) {
                                    if (auto* s = ref.get()) s->SetValue(v);
                                })
            .SetTarget(slider)  // so the next refresh's Kill(slider) stops it
            .SetEase(tween::Ease::OutQuad)
            .SetLink(gameObject());
        engine::Debug::Log(fmt::format("[PrestigeButton] RefreshProgressFill - Slider value: {}", target));
    }
}

void PrestigeButton::PlayOnUpgradeAnimation() {
    if (auto* player = fbOnUpgrade.get()) player->PlayAnimation();
}

void PrestigeButton::UpdateDotText() {
    // Without the text the dot object is left untouched as well.
    if (!DotText) return;
    // The assigned popup comes first; the shared instance is only the fallback.
    UIPopUpPrestige* popup = popupPrestige ? popupPrestige.get() : UIPopUpPrestige::Instance();
    std::vector<UIPrestigeButtonUpgradeProperty*> rows;
    // Passing true includes inactive rows, so the count also works while the popup is closed.
    if (popup) rows = popup->gameObject()->GetComponentsInChildren<UIPrestigeButtonUpgradeProperty>(true);
    if (rows.empty()) {
        DotText->SetText("0");
        // No popup and a popup without rows end up here alike: the count reads 0 and the dot is
        // hidden.
        if (dotGO) dotGO->SetActive(false);
        return;
    }
    // With 6 rows of which 2 can be bought, the text reads 2 and the dot shows; at 0 the text is
    // still written but the dot is hidden.
    const int count = static_cast<int>(std::count_if(rows.begin(), rows.end(), &IsButtonAffordable));
    DotText->SetText(std::to_string(count));
    if (dotGO) dotGO->SetActive(count > 0);
}

bool PrestigeButton::IsButtonAffordable(UIPrestigeButtonUpgradeProperty* _button) {
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!_button || !prestige) return false;
    DB_StatPrestige* stat = _button->StatPrestigeRef();
    if (!stat) return false;
    // All four must hold: the stat is unlocked, not yet maxed, its prestige level is reached and
    // the balance covers it. Dropping one would make the dot promise an upgrade that cannot be
    // bought.
    return prestige->IsPropertyUnlocked(stat) && !prestige->IsPropertyMaxed(stat) &&
           prestige->HasRequiredPrestigeLevel(stat) && prestige->IsBalanceEnough(stat);
}

void PrestigeButton::OnClickBtnPrestige() {
    // Counted like the page's other buttons, locked or not.
    if (auto* analytics = Managers::AnalyticManager::Instance()) analytics->ButtonClicked("prestige_upgrade");
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (prestige && prestige->IsPrestigeUnlocked()) {
        // The tap is used up here even if no popup instance exists; the alert below is meant for
        // the locked state only.
        if (UIPopUpPrestige* popup = UIPopUpPrestige::Instance()) popup->Show(true);
        return;
    }
    using Managers::Alert::PrestigeButtonAlertManager;
    // Raised only when something listens, so a tap on the locked button otherwise has no visible
    // effect.
    if (!PrestigeButtonAlertManager::ActionShowPrestigeButtonAlert.Empty())
        PrestigeButtonAlertManager::ActionShowPrestigeButtonAlert.Invoke();
}

}  // namespace Vexa::Game::UI::Popups::Prestige
