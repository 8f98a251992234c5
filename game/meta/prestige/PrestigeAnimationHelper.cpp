/*
 * Turns the prestige flag in the progress row into what the player sees on the next level load.
 * The load handler stamps the frame, fills the labels, clears the flag and then starts the
 * count-up, the progress reset and the follow-up tutorial. The count-up reads the pending amount
 * once, and only its completion pays the wallet and takes that amount off the row. Tutorials and
 * the popup are reached through screen hooks, which do nothing while unset. A second helper
 * listens for tier-ups and works apart from this sequence.
 */
#include "game/meta/prestige/PrestigeAnimationHelper.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/skills/DB_PrestigeTier.h"
#include "events/common/LiveOpsHooks.h"
#include "events/common/RewardTotals.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/ScreenHooks.h"
#include "game/boot/WalletManager.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "game/meta/prestige/PrestigeRebuildManager.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/DOVirtual.h"
#include "core/SaturatingCast.h"

using Vexa::Core::Data::PlayerDataSo;
using Vexa::Core::Managers::EventManager;
using Vexa::Core::Utilities::IntExtensions;
using Vexa::Core::Utilities::LongExtensions;
using Vexa::Game::Managers::PrestigeManager;
using Vexa::Game::Managers::PrestigeRebuildManager;
using Vexa::Game::Managers::WalletManager;

namespace {

// Shared by both helpers. A condition left unset in the scene or an unregistered hook just means
// that no tutorial appears.
void ShowTutorial(engine::Behaviour* condition) {
    if (condition == nullptr) return;
    if (const auto& show = Vexa::Game::ScreenHooks::ShowTutorialCondition()) show(condition);
}

}  // namespace

// True only within the frame in which a load found the prestige flag set. It lets other code still
// recognise that load after the flag has been cleared, and needs no clearing itself, because the
// next frame's count differs.
bool PrestigeAnimationHelper::IsPrestigeTutorialPendingThisLoad() {
    return prestigePendingFrame == engine::Time::frameCount();
}

void PrestigeAnimationHelper::Awake() {
    // The local static is initialised once, so the reset hook is added a single time however many
    // helpers awake.
    static const bool hooked = (engine::App::AddResetHook(&PrestigeAnimationHelper::ResetStatics), true);
    (void)hooked;
    if (!EventManager::HasInstance() || !DB_EventBus::MetaDefault()) return;
    if (DB_EventBus* key = DB_EventBus::E_OnLevelLoad())
        levelLoadListening = EventManager::Listen(key, [this](const Vexa::Core::EventPayload* p) { OnLevelLoad(p); });
    if (DB_EventBus* key = DB_EventBus::E_OnLevelStart())
        levelStartListening = EventManager::Listen(key, [this](const Vexa::Core::EventPayload* p) { OnLevelStart(p); });
}

void PrestigeAnimationHelper::OnDestroy() {
    // A count-up cut short pays nothing and clears nothing.
    currencyTween.Kill();
    levelLoadListening.Reset();
    levelStartListening.Reset();
}

void PrestigeAnimationHelper::OnLevelLoad(const Vexa::Core::EventPayload*) {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // The flag is set by PerformPrestige and cleared further down, so an ordinary load stops here.
    if (!progress || !progress->PrestigeUpgraded()) return;
    prestigePendingFrame = engine::Time::frameCount();
    if (PrestigeManager* prestige = PrestigeManager::Instance()) {
        const int n = prestige->GetCurrentPrestigeLevel();
        if (txtCurrentPrestigeLevel) txtCurrentPrestigeLevel->SetText("Level " + std::to_string(n));
        if (txtNextPrestigeLevel)
            txtNextPrestigeLevel->SetText("Level " + std::to_string(IntExtensions::NextSaturated(n)));
    }
    ShowTutorial(tutorialCondition.get());
    // Cleared before the presentation starts, so a later load does not run it again for the same
    // prestige. The pending currency is still in the progress row at this point and leaves it only
    // when the count-up completes.
    progress->SetPrestigeUpgraded(false);
    PlayerDataSo::SaveToFile();
    if (playPresentationOnLoad) {
        AnimatePendingCurrency();
        // Does not wait for the count-up, which has only been started and runs for half a second
        // alongside the reset.
        ResetProgressWithAnimation();
        CheckAndShowTutorialAfterUpgrade();
    }
}

void PrestigeAnimationHelper::OnLevelStart(const Vexa::Core::EventPayload*) { CheckAndUpdatePrestigeUI(); }

// Acts only while the prestige flag is still set, so after a load that has already handled and
// cleared it this returns early. It leaves the flag alone and writes bare numbers, without the
// "Level " prefix used on load.
void PrestigeAnimationHelper::CheckAndUpdatePrestigeUI() {
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (!progress) {
        engine::Debug::LogWarning("[PrestigeAnimationHelper] PlayerProgress not found!");
        return;
    }
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!progress->PrestigeUpgraded() || !prestige) return;
    const int n = prestige->GetCurrentPrestigeLevel();
    if (txtCurrentPrestigeLevel) txtCurrentPrestigeLevel->SetText(std::to_string(n));
    if (txtNextPrestigeLevel) txtNextPrestigeLevel->SetText(std::to_string(IntExtensions::NextSaturated(n)));
    if (txtPendingPrestigeCurrency) txtPendingPrestigeCurrency->SetText("0");
    ShowTutorial(tutorialCondition.get());
}

void PrestigeAnimationHelper::AnimatePendingCurrency() {
    if (!txtPendingPrestigeCurrency) {
        engine::Debug::LogWarning("[PrestigeAnimationHelper] txtPendingPrestigeCurrency is null!");
        return;
    }
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!prestige) {
        engine::Debug::LogWarning("[PrestigeAnimationHelper] PrestigeManager.Instance is null!");
        return;
    }
    // The Prestige Card raises the payout; without the card manager it is 1.
    using Vexa::Game::LiveOps::LiveOpsHooks;
    const float walletMultiplier =
        LiveOpsHooks::PrestigeWalletBonusMultiplier ? LiveOpsHooks::PrestigeWalletBonusMultiplier() : 1.f;
    // Both amounts travel to the completion: the multiplied one is paid, the one read here is
    // taken off. With 100 pending and a multiplier of 1.5, the wallet gets 150 and the row loses
    // 100.
    const std::int64_t pendingRead = prestige->GetPendingPrestigeCurrency();
    // Held at the 64-bit limit: a pending amount there must not count up to a negative payout.
    const auto target =
        ::Vexa::Core::Utilities::TruncateSaturated<std::int64_t>(static_cast<double>(pendingRead) * walletMultiplier);
    // A count-up still running is stopped first, otherwise two completions would each pay for the
    // same pending amount.
    currencyTween.Kill();
    txtPendingPrestigeCurrency->SetText("0");
    // The tween's update holds its own reference to the label and tests it at each step, since the
    // text may be gone before the half second is over.
    engine::Ref<engine::Text> label = txtPendingPrestigeCurrency;
    // The float drives the label only. Above 16,777,216 a float can't hold every whole number, so
    // the payment uses the 64-bit target instead of the last value shown.
    currencyTween = tween::DOVirtual::Float(0.f, static_cast<float>(target), 0.5f, [label](float v) {
                        if (label)
                            label->SetText(LongExtensions::GetPrettyValue(
                                ::Vexa::Core::Utilities::TruncateSaturated<std::int64_t>(v)));
                    }).OnComplete([this, target, pendingRead] { PayCountedCurrency(target, pendingRead); });
}

// Takes off the pending amount the count-up read, not all of it: currency the level end added
// during the 0.5 s stays pending for the next prestige.
void PrestigeAnimationHelper::PayCountedCurrency(std::int64_t _target, std::int64_t _pendingRead) {
    WalletManager* wallet = WalletManager::Instance();
    DB_Currency* prestigeCurrency = DB_Currency::E_Prestige();
    // Unpaid for want of its wallet row, the amount stays pending for the next count-up.
    if (wallet && _target > 0 &&
        !Vexa::Game::LiveOps::TryPayReward(wallet, prestigeCurrency, _target, "PrestigeAnimationHelper",
                                           "PrestigeAnimationHelper", gameObject(),
                                           static_cast<int>(std::clamp<std::int64_t>(_target, 1, 10)), true))
        return;
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (!progress) return;
    // If 100 was read and the row now holds 130, 30 stays pending. The lower bound of 0 covers a
    // row that was reduced while the count-up ran.
    const std::int64_t left = std::max<std::int64_t>(0, progress->PendingPrestigeCurrency() - _pendingRead);
    progress->SetPendingPrestigeCurrency(left);
    if (PrestigeManager* prestige = PrestigeManager::Instance()) prestige->ActionPendingCurrencyChanged.Invoke(left);
    PlayerDataSo::SaveToFile();
}

void PrestigeAnimationHelper::ResetProgressWithAnimation() {
    PrestigeRebuildManager* rebuild = PrestigeRebuildManager::Instance();
    if (!rebuild) {
        engine::Debug::LogWarning(
            "[PrestigeAnimationHelper] PrestigeRebuildManager.Instance is null. Cannot run animated reset.");
        return;
    }
    rebuild->DOResetProgressForPrestige();
}

// Runs after a prestige that brought the level to exactly 1. Without a completion hook the
// tutorial counts as not completed and is shown.
void PrestigeAnimationHelper::CheckAndShowTutorialAfterUpgrade() {
    engine::Behaviour* condition = tutorialConditionAfterUpgrade.get();
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    if (condition == nullptr || progress == nullptr || progress->PrestigeLevel() != 1) return;
    const auto& completed = Vexa::Game::ScreenHooks::TutorialConditionCompleted();
    if (completed && completed(condition)) return;
    ShowTutorial(condition);
}

// The manager must exist by now: the subscription is not tried again later, and without it no
// tier-up reaches this helper.
void PrestigeTierAnimationHelper::Awake() {
    if (PrestigeManager* prestige = PrestigeManager::Instance())
        tierUpSubscription = prestige->ActionTierUp.SubscribeScoped([this](DB_PrestigeTier* tier) { OnTierUp(tier); });
}

void PrestigeTierAnimationHelper::OnDestroy() { tierUpSubscription.Reset(); }

void PrestigeTierAnimationHelper::OnTierUp(DB_PrestigeTier* _tier) {
    if (!_tier) return;
    // Done before the tutorial lookup, so the popup closes even for a tier that has no tutorial.
    if (const auto& hide = Vexa::Game::ScreenHooks::HidePrestigePopup()) hide();
    // With three entries, tier 3 takes index 2, while tier 4 gives 3 and tier 0 gives -1, and both
    // of those end at the range check.
    const int index = _tier->TierIndex() - 1;
    if (index < 0 || index >= static_cast<int>(tierUpgradeTutorials.size())) return;
    ShowTutorial(tierUpgradeTutorials[static_cast<std::size_t>(index)].get());
}
