/*
 * Turns a press into one paid craft and keeps the button's look in step with the anvil rows. Press
 * raises the click event, whose handler from OnEnable runs Craft; Craft checks, spends, counts,
 * refreshes and then queues the weapon. Setup redraws from values read anew, and wallet changes
 * and level-ups from elsewhere lead to it too. StopSliderAnimation ends whatever moves the slider:
 * the coroutine by its handle, the prestige count-down by the generation count. The craft that
 * pays an anvil's last cost first fills the old slider, and EndFillToFull then shows the new
 * state.
 */
#include "ui/pages/stages/UIButtonAnvil.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/LogSystem.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilCraftCosts.h"
#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "data/weapons/DB_Weapons.h"
#include "data/world/DB_Era.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/WeaponOperationManager.h"
#include "game/track/GateController.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/tasks/FrameAwaitables.h"
#include "ui/flow/upgrades/UIFrameWeapon.h"
#include "ui/framework/UISlider.h"
#include "ui/pages/stages/AlertManagers.h"
#include "ui/framework/OptionalParts.h"
#include "ui/flow/bonuses/WalletWatch.h"
#include "core/SaturatingCast.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages {

using Components::Anvil::AnvilManager;
using Managers::WalletManager;
using Managers::WeaponOperationManager;
using ::Vexa::Core::Utilities::LogSystem;
using ::Vexa::Core::Utilities::LongExtensions;
using Vexa::Game::UI::Frames::UIFrameWeapon;

namespace {

constexpr float kSliderSeconds = 0.3f;

// Takes plain objects and skips a missing one; the using line below adds the framework's overloads
// under the same name, for the texts and images.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
using ::Vexa::UI::Core::SetActive;

// The cost must not be null. A null result means that there is no wallet, no currency on the cost
// or no row for it, which Craft uses to tell a data error from a player who is short of money.
const DB_CurrencyBalance* BalanceRowOf(const DB_AnvilCraftCosts* cost) {
    const WalletManager* wallet = WalletManager::Instance();
    return wallet && cost->Currency() ? wallet->GetBalance(cost->Currency()) : nullptr;
}

// The wallet pays the price only from its row for the price's currency: without one (or
// without a currency) even a price of 0 cannot be paid, as the anvil's own cash craft holds.
bool CanPay(const DB_AnvilCraftCosts* cost) {
    const DB_CurrencyBalance* balance = BalanceRowOf(cost);
    return balance != nullptr && balance->Amount() >= cost->Cost();
}

}  // namespace

// Derived values.

DB_Era* UIButtonAnvil::CurrentEra() { return AnvilManager::CurrentEra(); }

// Levels count from 1; 0 stands for no current era, and UpdateAnvilBgSprite refuses it.
int UIButtonAnvil::CurrentAnvilLevel() {
    const DB_Era* era = CurrentEra();
    return era ? era->AnvilLevel() : 0;
}

DB_Anvil* UIButtonAnvil::CurrentAnvil() {
    const DB_Era* era = CurrentEra();
    if (era == nullptr) return nullptr;
    const std::vector<DB_Anvil*> rows = era->Anvil();
    if (rows.empty()) return nullptr;
    const int level = CurrentAnvilLevel();
    // Level 1 is row 0. With three rows, level 3 gives row 2, while 0 or 4 falls through to the
    // last row, so an era with rows yields a row for any level.
    if (level >= 1 && level <= static_cast<int>(rows.size())) return rows[static_cast<size_t>(level - 1)];
    return rows.back();
}

DB_Anvil* UIButtonAnvil::NextAnvil() {
    const DB_Era* era = CurrentEra();
    if (era == nullptr) return nullptr;
    const std::vector<DB_Anvil*> rows = era->Anvil();
    const int level = CurrentAnvilLevel();
    // The level counts from 1 and the index from 0, so the level itself is the index of the
    // following row: level 1 of three gives row 1, level 3 gives null. Unlike CurrentAnvil there
    // is no fallback, because null is what hides the next weapon.
    return level >= 0 && level < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(level)] : nullptr;
}

DB_AnvilCraftCosts* UIButtonAnvil::NextCraftCost() {
    const DB_Anvil* anvil = CurrentAnvil();
    if (anvil == nullptr) return nullptr;
    const std::vector<DB_AnvilCraftCosts*> costs = anvil->CraftCosts();
    const int crafted = anvil->CraftedAmount();
    // The number of crafts done is the index of the next price: after 2 crafts the third entry is
    // due. Once all are paid the result is null, which IsMaxLevel has to be asked about first to
    // tell a finished anvil from missing data.
    return crafted >= 0 && crafted < static_cast<int>(costs.size()) ? costs[static_cast<size_t>(crafted)] : nullptr;
}

bool UIButtonAnvil::IsMaxLevel() {
    const DB_Era* era = CurrentEra();
    const DB_Anvil* anvil = CurrentAnvil();
    if (era == nullptr || anvil == nullptr) return false;
    // Both parts are needed. On the last of three anvils with 4 of 5 crafts done, one craft is
    // still to be sold; only level 3 with 5 of 5 is the maximum. Missing rows count as not at the
    // maximum.
    return CurrentAnvilLevel() >= static_cast<int>(era->Anvil().size()) &&
           anvil->CraftedAmount() >= static_cast<int>(anvil->CraftCosts().size());
}

// Lifecycle.

void UIButtonAnvil::OnEnable() {
    UIButton::OnEnable();
    // Outside play the button neither listens nor redraws, so no row is read and no frame is
    // spawned.
    if (!engine::Application::isPlaying()) return;
    _clickSubscription = OnClickedEvent.SubscribeScoped([this] { Craft(); });
    ::Vexa::Game::UI::Bonuses::WatchWalletAddAndSpend(_addSubscription, _spendSubscription, [this] { Setup(false); });
    // The manager is looked up only here: if it does not exist yet, level-ups go unheard until the
    // button is enabled again.
    if (AnvilManager* anvil = AnvilManager::Instance())
        _levelUpSubscription = anvil->ActionAnvilLevelUp.SubscribeScoped([this](int) {
            // The background changes at once on any level-up. The full refresh is held back when
            // the button's own craft caused it, since the slider still has to fill for the old
            // anvil; EndFillToFull does it then.
            UpdateAnvilBgSprite();
            if (!isCraftInducedLevelUp) Setup(false);
        });
    Setup(false);
}

void UIButtonAnvil::OnDisable() {
    _clickSubscription.Reset();
    _addSubscription.Reset();
    _spendSubscription.Reset();
    _levelUpSubscription.Reset();
    // Stopped by hand and not through StopSliderAnimation, which would end a running fill with a
    // full Setup on a button that is being disabled. The raised generation also ends a prestige
    // count-down at its next frame.
    if (sliderAnimation) StopCoroutine(sliderAnimation);
    sliderAnimation = {};
    ++sliderAnimationGeneration;
    fillToFullRunning = false;
    isCraftInducedLevelUp = false;
    UIButton::OnDisable();
}

void UIButtonAnvil::Press() {
    if (!CanBePressed()) return;
    using Managers::SoundType;
    if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(SoundType::UIButtonClick);
    if (auto* haptic = Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::UIButtonClick);
    // Craft is not called directly; the subscription made in OnEnable runs it, along with any
    // other listener of the event.
    OnClickedEvent.Invoke();
}

// Craft.

void UIButtonAnvil::Craft() {
    DB_Anvil* anvil = CurrentAnvil();
    if (anvil == nullptr) {
        LogSystem::LogError(this, "Current anvil is null.");
        return;
    }
    // At the maximum a press does nothing more, and no alert is raised. The test comes before the
    // cost lookup, which would return null here and be logged as an error.
    if (IsMaxLevel()) return;
    DB_AnvilCraftCosts* cost = NextCraftCost();
    if (cost == nullptr) {
        LogSystem::LogError(this, "Next craft cost is null.");
        return;
    }
    if (!CanPay(cost)) {
        // A missing wallet row is logged as a data error, but the player gets the same money alert
        // as when the balance is too low.
        if (BalanceRowOf(cost) == nullptr)
            LogSystem::LogError(this, "The next craft's currency " +
                                          (cost->Currency() ? cost->Currency()->name() : std::string("(none)")) +
                                          " has no wallet row. Cannot pay the craft.");
        Managers::Alert::RaiseAlert(Managers::Alert::MoneyAlertManager::ActionShowMoneyAlert);
        return;
    }
    // A craft that cannot be queued is refused before anything is spent or counted.
    DB_Weapons* weapon = anvil->Weapon();
    WeaponOperationManager* queue = WeaponOperationManager::Instance();
    if (queue == nullptr || weapon == nullptr) {
        LogSystem::LogError(this, "WeaponOperationManager instance or weapon is null. Cannot queue craft operation.");
        return;
    }
    if (FbClick) FbClick->PlayAnimation();
    const std::string weaponName = weapon->name().empty() ? std::string("Unknown") : weapon->name();
    if (WalletManager* wallet = WalletManager::Instance())
        wallet->SpendBalance(cost->Currency(), cost->Cost(), "Anvil_Craft_" + weaponName, "Anvil_Craft", gameObject());

    // These three are read before the count goes up, because afterwards the current anvil may
    // already be the next one, while the fill has to show the old one.
    const int previousAmount = anvil->CraftedAmount();
    const int previousCount = static_cast<int>(anvil->CraftCosts().size());
    DB_AnvilWeaponRarity* previousRarity = anvil->Rarity();
    // With 5 costs and 4 crafts done, 4 + 1 >= 5 makes this the last craft of the anvil; with 3
    // done it is an ordinary one.
    const bool lastCost = previousAmount + 1 >= previousCount;
    // Raised before the count is incremented, so that a level-up event sent from within that call
    // already finds it and leaves out its refresh.
    if (lastCost) isCraftInducedLevelUp = true;
    if (AnvilManager* manager = AnvilManager::Instance()) manager->IncrementCraftedAmount();
    if (lastCost) {
        StopSliderAnimation();
        // Set before the routine starts: a routine that finds no slider clears the flag again
        // through EndFillToFull, and setting it afterwards could leave the slider locked.
        fillToFullRunning = true;
        sliderAnimation = StartCoroutine(AnimateSliderToFullThenSetup(previousAmount, previousCount, previousRarity));
    } else {
        Setup(true);
    }
    // The weapon was taken from the anvil before the count rose, so a craft that completes the
    // anvil still delivers the old anvil's weapon.
    queue->QueueCraftOperation(weapon, false, false, 0.f);
}

// Refresh.

void UIButtonAnvil::Setup(bool _animateSlider) {
    SpawnWeaponFrames();
    UpdateElements(_animateSlider);
    UpdateAnvilBgSprite();
    // RaiseAlert serves here as a plain way to raise an event only when someone listens; no toast
    // is involved.
    Managers::Alert::RaiseAlert(Vexa::Game::Components::Gates::GateController::OnWeaponGateMaterialUpdate,
                                CurrentAnvilLevel());
}

void UIButtonAnvil::UpdateElements(bool _animateSlider) {
    const DB_Anvil* anvil = CurrentAnvil();
    if (anvil == nullptr) {
        LogSystem::LogError(this, "Current anvil is null in UpdateElements.");
        return;
    }
    if (txtCraftInfo) txtCraftInfo->SetText(fmt::format("{0}/{1}", anvil->CraftedAmount(), anvil->CraftCosts().size()));
    if (txtLevel) txtLevel->SetText(std::to_string(CurrentAnvilLevel()));
    UpdateAnvilSlider(_animateSlider);
    // The maximum is tested first because a finished last anvil has no next cost either, and that
    // normal case should not log the warning below.
    if (IsMaxLevel()) {
        DisableUpgrade(eDisableReason::MaxLevel);
    } else if (const DB_AnvilCraftCosts* cost = NextCraftCost(); cost == nullptr) {
        LogSystem::LogWarning(this, "Next craft cost is null, disabling upgrade.");
        DisableUpgrade(eDisableReason::MaxLevel);
    } else {
        if (txtCost) txtCost->SetText(LongExtensions::GetPrettyValue(cost->Cost()));
        if (imgCurrency && cost->Currency()) imgCurrency->SetSprite(cost->Currency()->DefaultIcon());
        if (!CanPay(cost)) DisableUpgrade(eDisableReason::NotEnoughCurrency);
        else EnableUpgrade();
    }
    // The button stays interactable even when the price is too high or the maximum is reached: a
    // press must still get to Craft, which raises the money alert.
    SetInteractable(true);
}

void UIButtonAnvil::DisableUpgrade(eDisableReason _reason) {
    // Only a lack of money keeps the price in view; any other reason swaps it for the max marker.
    // Cost and marker are therefore never switched on together.
    SetActive(txtCost, _reason == eDisableReason::NotEnoughCurrency);
    SetActive(txtMax, _reason != eDisableReason::NotEnoughCurrency);
    SetActive(imgShine, false);
    SetActive(imgUpgrade, false);
    SetActive(btnEnabled.get(), false);
    SetActive(btnDisabled.get(), true);
    SetActive(imgEnabledBackground, false);
    SetActive(imgDisabledBackground, true);
}

void UIButtonAnvil::EnableUpgrade() {
    SetActive(txtCost, true);
    SetActive(txtMax, false);
    SetActive(imgShine, true);
    SetActive(imgUpgrade, true);
    SetActive(btnEnabled.get(), true);
    SetActive(btnDisabled.get(), false);
    SetActive(imgEnabledBackground, true);
    SetActive(imgDisabledBackground, false);
}

void UIButtonAnvil::TintFill(const DB_AnvilWeaponRarity* _rarity) {
    // Without a rarity the fill keeps the colour it had.
    if (sliderFillArea && _rarity) sliderFillArea->SetColor(_rarity->RarityColor());
}

void UIButtonAnvil::UpdateAnvilSlider(bool _animate) {
    const DB_Anvil* anvil = CurrentAnvil();
    if (!slider || anvil == nullptr) return;
    const int count = static_cast<int>(anvil->CraftCosts().size());
    // An anvil without costs would give the slider an empty range from 0 to 0.
    if (count < 1) return;
    // A fill-to-full still running owns the slider until it ends.
    if (fillToFullRunning) return;
    slider->SetMinValue(0.f);
    slider->SetMaxValue(static_cast<float>(count));
    TintFill(anvil->Rarity());
    // The range is one step for each cost, and the value is held inside it: 2 crafts of 5 put the
    // slider at 2, and a stored 7 of 5 would show as 5.
    const float target = static_cast<float>(std::clamp(anvil->CraftedAmount(), 0, count));
    if (!_animate) {
        StopSliderAnimation();
        slider->SetValue(target);
        return;
    }
    StopSliderAnimation();
    sliderAnimation = StartCoroutine(DOAsyncIncreaseAnvilSliderValue(target));
}

void UIButtonAnvil::StopSliderAnimation() {
    if (sliderAnimation) StopCoroutine(sliderAnimation);
    sliderAnimation = {};
    // The prestige count-down is a task and not a coroutine, so StopCoroutine cannot reach it; it
    // ends when it sees that this number has moved on. Even a refresh without animation gets here,
    // and so ends the count-down.
    ++sliderAnimationGeneration;
    // Breaking off a fill still has to do its closing work, or the flag would keep later refreshes
    // away from the slider.
    if (fillToFullRunning) EndFillToFull();
}

tasks::Task<> UIButtonAnvil::DOPrestigeResetAnimationAsync(float _duration, tasks::CancellationToken _token) {
    const DB_Anvil* anvil = CurrentAnvil();
    if (!slider || anvil == nullptr) co_return;
    StopSliderAnimation();
    // Taken after the stop, which raises the number itself and may do so again through the refresh
    // of an ended fill. An earlier reading would end this count-down after its first frame.
    const int generation = sliderAnimationGeneration;
    engine::Ref<UIButtonAnvil> self(this);
    const auto startAmount = static_cast<float>(anvil->CraftedAmount());
    const int count = static_cast<int>(anvil->CraftCosts().size());
    const auto startLevel = static_cast<float>(CurrentAnvilLevel());
    const DB_AnvilCraftCosts* cost = NextCraftCost();
    const auto startCost = static_cast<double>(cost ? cost->Cost() : 0);
    // The colour the first anvil of the era will show.
    const DB_Era* era = CurrentEra();
    const std::vector<DB_Anvil*> rows = era ? era->Anvil() : std::vector<DB_Anvil*>{};
    const DB_AnvilWeaponRarity* colour = !rows.empty() && rows.front() ? rows.front()->Rarity() : anvil->Rarity();
    slider->SetMinValue(0.f);
    // At least 1, so that an anvil without costs still gives the slider a range.
    slider->SetMaxValue(static_cast<float>(std::max(1, count)));
    TintFill(colour);
    float elapsed = 0.f;
    while (elapsed < _duration && !_token.IsCancellationRequested()) {
        // Halfway, 6 crafts show as 3, level 5 as 5 + (1 - 5) * 0.5 = 3 and a cost of 1000 as 500.
        // A duration of 0 skips the loop, so nothing is divided by it. The loop leaves before t =
        // 1 is drawn; the exact end values come from the refresh that follows.
        const float t = std::clamp(elapsed / _duration, 0.f, 1.f);
        const float value = startAmount * (1.f - t);
        slider->SetValue(value);
        if (txtCraftInfo) txtCraftInfo->SetText(fmt::format("{0}/{1}", std::lrint(value), count));
        if (txtLevel) txtLevel->SetText(fmt::format("{0}", std::lrint(startLevel + (1.f - startLevel) * t)));
        if (txtCost)
            txtCost->SetText(LongExtensions::GetPrettyValue(
                ::Vexa::Core::Utilities::TruncateSaturated<std::int64_t>(startCost * (1.0 - t))));
        co_await tasks::NextFrame();
        // During the wait the button may have been destroyed or another animation may have taken
        // the slider, so the Ref is tested before any member is read.
        if (!self || sliderAnimationGeneration != generation || !slider) co_return;
        elapsed += engine::Time::deltaTime();
    }
}

engine::Routine UIButtonAnvil::DOAsyncIncreaseAnvilSliderValue(float _target) {
    if (!slider) co_return;
    // Starts from where the slider stands, so a craft made during an earlier glide continues from
    // there without a jump. From 2 to 3, a third of the time gives about 2.33.
    const float start = slider->value();
    float elapsed = 0.f;
    while (elapsed < kSliderSeconds) {
        elapsed += engine::Time::deltaTime();
        const float t = std::clamp(elapsed / kSliderSeconds, 0.f, 1.f);
        if (slider) slider->SetValue(start + (_target - start) * t);
        co_yield nullptr;
    }
    if (slider) slider->SetValue(_target);
    // The handle is dropped at the end, so that a later stop does not act on a finished routine.
    sliderAnimation = {};
}

engine::Routine UIButtonAnvil::AnimateSliderToFullThenSetup(int _previousAmount, int _previousCount,
                                                            DB_AnvilWeaponRarity* _previousRarity) {
    if (!slider) {
        EndFillToFull();
        co_return;
    }
    // Works from the values handed in and not from the rows, which may already describe the next
    // anvil. For 4 of 5 it shows 5/5 at once and moves the slider from 4 to 5.
    slider->SetMinValue(0.f);
    slider->SetMaxValue(static_cast<float>(_previousCount));
    TintFill(_previousRarity);
    if (txtCraftInfo) txtCraftInfo->SetText(fmt::format("{0}/{1}", _previousCount, _previousCount));
    float elapsed = 0.f;
    while (elapsed < kSliderSeconds) {
        elapsed += engine::Time::deltaTime();
        const float t = std::clamp(elapsed / kSliderSeconds, 0.f, 1.f);
        if (slider) slider->SetValue(static_cast<float>(_previousAmount) + (_previousCount - _previousAmount) * t);
        co_yield nullptr;
    }
    if (slider) slider->SetValue(static_cast<float>(_previousCount));
    // Cleared before EndFillToFull, whose Setup reaches StopSliderAnimation and would otherwise
    // stop the very routine that is running.
    sliderAnimation = {};
    EndFillToFull();
}

void UIButtonAnvil::EndFillToFull() {
    // Both flags fall before Setup. With the fill flag still up, UpdateAnvilSlider would return
    // early and leave the slider on the old anvil.
    fillToFullRunning = false;
    isCraftInducedLevelUp = false;
    Setup(false);
}

void UIButtonAnvil::UpdateAnvilBgSprite() {
    if (!imgAnvilBg) {
        LogSystem::LogWarning(this, "imgAnvilBg is null, cannot update sprite.");
        return;
    }
    const int level = CurrentAnvilLevel();
    if (level < 1) {
        LogSystem::LogWarning(this, "Current anvil level is invalid, cannot update sprite.");
        return;
    }
    // Rarity rows are picked by anvil level here, not through the anvil's own rarity: level 3
    // takes entity 2. Every refusal in this method logs a warning and keeps the sprite already
    // shown.
    const int index = level - 1;
    const int count = DB_AnvilWeaponRarity::CountEntities();
    if (index >= count) {
        LogSystem::LogWarning(this, fmt::format("Rarity index {0} is out of range. Count: {1}", index, count));
        return;
    }
    DB_AnvilWeaponRarity* rarity = DB_AnvilWeaponRarity::GetEntity(index);
    if (rarity == nullptr) {
        LogSystem::LogWarning(this, fmt::format("Could not get AnvilWeaponRarity entity at index {0}.", index));
        return;
    }
    if (rarity->IncrementalButtonSprite() == nullptr) {
        LogSystem::LogWarning(this, fmt::format("IncrementalButtonSprite is null for rarity at index {0}.", index));
        return;
    }
    imgAnvilBg->SetSprite(rarity->IncrementalButtonSprite());
}

namespace {

// Returns null when the anvil, container, rarity, prefab or frame component is missing, which
// leaves the place empty. A copy without the component is destroyed, so no stray object stays in
// the container.
UIFrameWeapon* SpawnFrame(DB_Anvil* anvil, engine::Transform* container) {
    if (anvil == nullptr || container == nullptr) return nullptr;
    const DB_AnvilWeaponRarity* rarity = anvil->Rarity();
    engine::GameObject* prefab = rarity ? rarity->BasicFramePrefab() : nullptr;
    if (prefab == nullptr) return nullptr;
    engine::GameObject* copy = engine::Instantiate(prefab, container);
    if (copy == nullptr) return nullptr;
    auto* frame = copy->GetComponent<UIFrameWeapon>();
    if (frame == nullptr) {
        engine::Destroy(copy);
        return nullptr;
    }
    if (auto* rect = dynamic_cast<engine::RectTransform*>(copy->transform())) {
        // Anchors at the corners with zero offsets stretch the frame over its whole container,
        // whatever size the prefab had.
        rect->SetAnchorMin({0.f, 0.f});
        rect->SetAnchorMax({1.f, 1.f});
        rect->SetOffsetMin({0.f, 0.f});
        rect->SetOffsetMax({0.f, 0.f});
    }
    copy->transform()->SetLocalPosition({0.f, 0.f, 0.f});
    frame->Setup(anvil);
    return frame;
}

void DestroyFrame(engine::Ref<UIFrameWeapon>& frame) {
    if (UIFrameWeapon* f = frame.get()) {
        // Taken out of the container first, so the old frame no longer sits beside its
        // replacement, whenever the engine carries out the destruction.
        f->gameObject()->transform()->SetParent(nullptr, true);
        engine::Destroy(f->gameObject());
    }
    frame = nullptr;
}

}  // namespace

void UIButtonAnvil::SpawnWeaponFrames() {
    DB_Anvil* current = CurrentAnvil();
    DB_Anvil* next = NextAnvil();
    // Keeps a frame that already shows the current anvil, since Setup also runs on wallet changes
    // and would otherwise rebuild it each time. Without a current anvil the old frame goes and
    // SpawnFrame returns null, leaving the place empty.
    auto keepOrRespawn = [this, current](engine::Ref<UIFrameWeapon>& frame, engine::Transform* container,
                                         const char* message) {
        if (UIFrameWeapon* f = frame.get(); f != nullptr && current != nullptr && current->Equals(f->Entity())) {
            LogSystem::Log(this, message);
            return;
        }
        DestroyFrame(frame);
        frame = SpawnFrame(current, container);
    };
    keepOrRespawn(spawnedCurrentWeaponFrame, currentWeaponContainer.get(),
                  "Already spawned the correct current weapon frame.");
    keepOrRespawn(spawnedCurrentWeaponFrameBig, currentWeaponContainerBig.get(),
                  "Already spawned the correct current big weapon frame.");
    // On the last anvil, or when the next one has no weapon, the arrow and the frame go together.
    if (next == nullptr || next->Weapon() == nullptr) {
        SetActive(imgNextWeaponArrow, false);
        DestroyFrame(spawnedNextWeaponFrame);
        return;
    }
    SetActive(imgNextWeaponArrow, true);
    if (UIFrameWeapon* f = spawnedNextWeaponFrame.get(); f != nullptr && next->Equals(f->Entity())) {
        LogSystem::Log(this, "Already spawned the correct next weapon frame.");
        return;
    }
    DestroyFrame(spawnedNextWeaponFrame);
    spawnedNextWeaponFrame = SpawnFrame(next, nextWeaponContainer.get());
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages
