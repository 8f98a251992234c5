/*
 * Turns the player's whole water balance into a jet choice. On interaction the wallet is emptied
 * first, then one unit per point of water flies to the area, and landings feed a counter that the
 * slider chases. When the bar visibly reaches the current jet's cost, the cards shift one slot,
 * that jet becomes the selected one and the surplus starts the next bar. The value, target,
 * pending overflow and jet index are shared between landing callbacks and Update, so a landing
 * never advances past a paid jet itself. Completion picks the card in the Previous slot, announces
 * its jet and folds the area away.
 */
#include "game/track/WaterJetSelectorArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_WaterJets.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/boot/WalletManager.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PlayerShooting.h"
#include "game/track/CleaningZoneController.h"
#include "game/track/PlayerWaterCounter.h"
#include "game/track/RunHudHooks.h"
#include "game/track/TrackPlayer.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/TransformTweens.h"
#include "ui/framework/UISlider.h"

namespace Vexa::Game::Components::WaterJets {

using Managers::SoundType;

namespace {

// Passed to SpendBalance for both of its label arguments, so both places that empty the water
// balance report the same source.
constexpr const char* RESET_SOURCE = "WaterJetSelectorArea_Reset";

void Log(const std::string& message, const engine::Object* context) {
    engine::Debug::Log("WaterJetSelectorArea: " + message, context);
}
void Warn(const std::string& message, const engine::Object* context) {
    engine::Debug::LogWarning("WaterJetSelectorArea: " + message, context);
}

DB_Era* CurrentEra() { return Vexa::Data::EraTracks::CurrentEra(); }

// The tolerance grows with the larger value and has a tiny floor near zero. Around 100 it is
// 0.0001, so 100 and 100.00005 count as equal while 100 and 100.001 do not.
bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.f);
}

const char* PositionName(CardPosition p) {
    switch (p) {
        case CardPosition::Previous: return "Previous";
        case CardPosition::Current: return "Current";
        default: return "Next";
    }
}

}  // namespace

// WaterJetCard

void WaterJetCard::Init(DB_WaterJets* _jet) {
    if (!_jet) {
        engine::Debug::LogError("WaterJetCard: WaterJet entity is null.", this);
        return;
    }
    // Stored before the era check, so the card still carries its jet when there is no era and the
    // texts and icon are left unfilled.
    waterJetRef = _jet;
    DB_Era* era = CurrentEra();
    if (!era) {
        engine::Debug::LogError("WaterJetCard: CurrentEra is null.", this);
        return;
    }
    std::vector<DB_WaterJets*> jets;
    era->FillWaterJets(jets);
    int index = 0;
    // The position is looked up in the era's own order, not in the cost order the selector area
    // sorts its list into.
    const auto it = std::find(jets.begin(), jets.end(), _jet);
    if (it == jets.end())
        engine::Debug::LogWarning(
            "WaterJetCard: WaterJet " + _jet->RowName() + " not found in current Era's WaterJets list.", this);
    else index = static_cast<int>(it - jets.begin());
    if (auto* icon = iconImage.get()) icon->SetSprite(_jet->DefaultIcon());
    else engine::Debug::LogWarning("WaterJetCard: IconImage reference is null.", this);
    if (auto* price = priceText.get())
        price->SetText(_jet->WaterCost() == 0 ? "Free" : std::to_string(_jet->WaterCost()));
    else engine::Debug::LogWarning("WaterJetCard: PriceText reference is null.", this);
    // The third jet in the era's list has index 2 and shows 3. A jet missing from the list keeps
    // index 0 and shows 1 after the warning.
    if (auto* level = levelText.get()) level->SetText(std::to_string(index + 1));
    else engine::Debug::LogWarning("WaterJetCard: LevelText reference is null.", this);
    // A starting look only. The area sets the real slot right after CreateCard returns.
    SetCardPosition(CardPosition::Current);
}

void WaterJetCard::SetCardPosition(CardPosition _position) {
    // Recorded before the image checks, so the slot is right even on a card whose background
    // cannot be drawn.
    position = _position;
    engine::Image* background = backgroundImage.get();
    if (!background) {
        engine::Debug::LogWarning("WaterJetCard: BackgroundImage reference is null. Cannot update background.", this);
        return;
    }
    const engine::Sprite* sprite = _position == CardPosition::Previous  ? previousBackground
                                   : _position == CardPosition::Current ? currentBackground
                                                                        : nextBackground;
    // Returning here keeps whatever sprite the background already shows instead of blanking it.
    if (!sprite) {
        engine::Debug::LogWarning(
            fmt::format("WaterJetCard: Background sprite for position {} is null.", PositionName(_position)), this);
        return;
    }
    background->SetSprite(sprite);
}

// WaterJetSelectorArea

WaterJetCard* WaterJetSelectorArea::CardAt(CardPosition _position) const {
    const auto it = activeCards.find(_position);
    return it == activeCards.end() ? nullptr : it->second.get();
}

void WaterJetSelectorArea::SetSelectedCleaner(DB_WaterJets* _jet, bool _updateVisual) {
    if (auto* zone = ZoneAhead()) zone->SetSelectedCleaner(_jet, _updateVisual);
}

// A layout places the area and its zone apart, and the zone only exists once its generator ran:
// without a set reference the area serves the first zone ahead of it on the road.
CleaningZones::CleaningZoneController* WaterJetSelectorArea::ZoneAhead() {
    // The result of the search below is not stored, so a zone that appears later is found by a
    // later call. A set reference skips the search entirely.
    if (cleaningZoneController) return cleaningZoneController.get();
    const float z = transform()->position().z;
    CleaningZones::CleaningZoneController* best = nullptr;
    for (auto* zone : engine::SceneManager::FindObjectsByType<CleaningZones::CleaningZoneController>()) {
        const float zoneZ = zone->transform()->position().z;
        // A zone level with the area still counts as ahead, and the smallest z wins. With the area
        // at 40 and zones at 25, 90 and 60, the first is behind and 60 is chosen.
        if (zoneZ >= z && (!best || zoneZ < best->transform()->position().z)) best = zone;
    }
    return best;
}

void WaterJetSelectorArea::Initialize() {
    DB_Era* era = CurrentEra();
    if (!era) {
        engine::Debug::LogError("WaterJetSelectorArea: CurrentEra is null.", this);
        return;
    }
    waterJetsList.clear();
    era->FillWaterJets(waterJetsList);
    // Null rows must go before the sort, whose comparison reads the cost through both pointers,
    // and before the emptiness test, so a list of nulls counts as empty.
    waterJetsList.erase(std::remove(waterJetsList.begin(), waterJetsList.end(), nullptr), waterJetsList.end());
    if (waterJetsList.empty()) {
        Warn("No WaterJets found for current Era.", this);
        return;
    }
    // Stable, so jets with equal cost keep the era's order and the cards come out the same each
    // time.
    std::stable_sort(waterJetsList.begin(), waterJetsList.end(),
                     [](const DB_WaterJets* a, const DB_WaterJets* b) { return a->WaterCost() < b->WaterCost(); });
    ClearAllCards();
    // The cheapest jet is granted from the start, so the bar fills towards the second one. With a
    // single jet the index stays 0. From here on the index has to match the card in the Current
    // slot.
    currentWaterJetIndex = waterJetsList.size() > 1 ? 1 : 0;
    DB_WaterJets* first = waterJetsList[0];
    if (WaterJetCard* card = CreateCard(first, previousArea.get())) {
        card->SetCardPosition(CardPosition::Previous);
        card->transform()->SetLocalScale(glm::vec3(1.f));
        activeCards[CardPosition::Previous] = card;
    }
    selectedWaterJet = first;
    // Remembers whether a zone was there to receive the starting jet. If not, OnPlayerInteraction
    // tries once more when the player arrives.
    initialCleanerSent = ZoneAhead() != nullptr;
    if (initialCleanerSent) {
        SetSelectedCleaner(first, true);
        Log("Initial cleaner set to: " + first->RowName(), this);
    }
    if (waterJetsList.size() >= 2)
        if (WaterJetCard* card = CreateCard(waterJetsList[1], currentArea.get())) {
            card->SetCardPosition(CardPosition::Current);
            card->transform()->SetLocalScale(glm::vec3(1.2f));
            activeCards[CardPosition::Current] = card;
        }
    if (waterJetsList.size() >= 3)
        if (WaterJetCard* card = CreateCard(waterJetsList[2], nextArea.get())) {
            card->SetCardPosition(CardPosition::Next);
            card->transform()->SetLocalScale(glm::vec3(1.f));
            activeCards[CardPosition::Next] = card;
        }
    // Jets beyond the third queue up in cost order and enter through the Next slot one per
    // advance. With costs 0, 10, 25 and 60, the first three fill Previous, Current and Next, and
    // the 60 waits.
    for (std::size_t i = 3; i < waterJetsList.size(); ++i)
        if (WaterJetCard* card = CreateCard(waterJetsList[i], waitingArea.get())) {
            card->SetCardPosition(CardPosition::Next);
            waitingCards.push(card);
        }
    // Comes last because it reads the cost at currentWaterJetIndex from the sorted list.
    ResetSlider();
}

void WaterJetSelectorArea::ClearAllCards() {
    for (auto& [key, card] : activeCards)
        if (card) engine::Destroy(card->gameObject());
    activeCards.clear();
    while (!waitingCards.empty()) {
        if (auto* card = waitingCards.front().get()) engine::Destroy(card->gameObject());
        waitingCards.pop();
    }
    // Sweeps up children that neither collection tracks, such as cards that
    // AdvanceToNextWaterJetImmediate sent to the pass area. Counting down keeps the remaining
    // indexes valid if a child leaves the container during the loop.
    if (engine::Transform* container = cardsContainer.get())
        for (int i = container->childCount() - 1; i >= 0; --i) engine::Destroy(container->GetChild(i)->gameObject());
}

WaterJetCard* WaterJetSelectorArea::CreateCard(DB_WaterJets* _jet, engine::Transform* _anchor) {
    engine::GameObject* prefab = waterJetCardPrefab.get();
    if (!_jet || !_anchor || !prefab || !cardsContainer) {
        Warn("Cannot create card. Missing reference.", this);
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(prefab, cardsContainer.get());
    object->SetActive(true);
    object->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    object->transform()->SetLocalScale(glm::vec3(1.f));
    // The anchor lends only its world position. The card stays a child of the container, which is
    // what lets ClearAllCards find it.
    object->transform()->SetPosition(_anchor->position());
    auto* card = object->GetComponent<WaterJetCard>();
    if (!card) {
        Warn("Card prefab does not have WaterJetCard component.", this);
        // Without this the useless instance would stay visible in the container, as the caller
        // only sees a null card.
        engine::Destroy(object);
        return nullptr;
    }
    card->Init(_jet);
    return card;
}

void WaterJetSelectorArea::ResetSlider() {
    // With an index outside the list the last known cost is kept and still becomes the slider's
    // maximum.
    if (currentWaterJetIndex >= 0 && currentWaterJetIndex < static_cast<int>(waterJetsList.size()))
        currentWaterJetCost = waterJetsList[static_cast<std::size_t>(currentWaterJetIndex)]->WaterCost();
    currentSliderValue = 0;
    targetSliderValue = 0.f;
    pendingOverflow.reset();
    if (auto* slider = uiSlider.get()) {
        slider->SetMinValue(0.f);
        slider->SetMaxValue(static_cast<float>(currentWaterJetCost));
        slider->SetValueWithoutNotify(0.f);
    }
}

// The function-local static runs its initialiser once, so however many areas are enabled, and
// however often, a single reset hook is registered.
void WaterJetSelectorArea::OnEnable() {
    // The class's static events outlive an engine reset; their listeners do not.
    static const bool resetHooked = [] {
        engine::App::AddResetHook([] { OnWaterJetSelected.Clear(); });
        return true;
    }();
    (void)resetHooked;
    WaterSpendArea::OnEnable();
}

void WaterJetSelectorArea::OnPlayerInteraction(Weapons::WeaponInteraction*) {
    // Blocks a second run while water is being spent. Deactivate clears the flag.
    if (isActive) return;
    if (auto* detector = playerInteractionDetector.get()) detector->ToggleActivation(false);
    // A zone placed after this area started learns the starting jet now.
    if (!initialCleanerSent && selectedWaterJet && ZoneAhead()) {
        initialCleanerSent = true;
        SetSelectedCleaner(selectedWaterJet, true);
    }
    HideUIElementsForWaterJetSelector();
    Player::PlayerController* player = Track::CurrentPlayer();
    if (player) player->SetWaterJetSelectorAreaActive(true);
    if (player && player->GetPlayerWeaponSpawner())
        if (auto* shooting = player->GetPlayerShooting()) shooting->PauseShooting();
    // Must be set before consumption starts. With an empty wallet that call goes straight through
    // CompleteSelection to Deactivate, and setting the flag afterwards would leave the area marked
    // active.
    isActive = true;
    StartCurrencyConsumption();
}

void WaterJetSelectorArea::HideUIElementsForWaterJetSelector() {
    if (!ScreenHooks::TryHideRunHudWidgets()) Warn("UIScreenGame.Instance is null. Cannot hide UI elements.", this);
}

void WaterJetSelectorArea::StartCurrencyConsumption() {
    Log("StartCurrencyConsumption called.", this);
    auto* wallet = Managers::WalletManager::Instance();
    DB_Currency* water = DB_Currency::E_Water();
    if (!wallet || !water) {
        Warn("WalletManager or Water Currency is null.", this);
        return;
    }
    if (!currencyTargetTransform) {
        Warn("CurrencyTargetTransform is null.", this);
        return;
    }
    if (!Track::CurrentPlayer()) {
        Warn("PlayerController.Instance is null.", this);
        return;
    }
    DB_CurrencyBalance* balance = wallet->GetBalance(water);
    if (!balance) {
        Warn("Water balance is null.", this);
        return;
    }
    // Copied out because the spend below empties the balance. Everything after it, from the unit
    // count to the spawn delay, works from this number.
    const std::int64_t total = balance->Amount();
    Log(fmt::format("Total currency BEFORE reset = {}", total), this);
    if (total <= 0) {
        Log(fmt::format("No currency to process (totalCurrency = {}), completing selection.", total), this);
        // With no water the starting jet still gets announced through OnWaterJetSelected. The
        // false argument only skips sending it to the zone again.
        CompleteSelection(false);
        return;
    }
    // The unit template is checked before anything is spent, so a missing template loses no water.
    engine::GameObject* particle = water->Particle2D();
    if (!particle) {
        Warn("Currency Particle2D prefab is null.", this);
        return;
    }
    if (auto* counter = Player::PlayerWaterCounter::OfSquad()) counter->ShowWaterCounter(total);
    Log(fmt::format("Resetting WaterCurrency (spending {})...", total), this);
    // The full amount leaves the wallet before the first unit flies. The units then replay it on
    // screen, so a landing changes the slider and the squad's counter but not the balance.
    wallet->SpendBalance(water, total, RESET_SOURCE, RESET_SOURCE, nullptr);
    DB_CurrencyBalance* after = wallet->GetBalance(water);
    Log(fmt::format("Balance AFTER reset = {}", after ? after->Amount() : -1), this);
    Log(fmt::format("Processing {} currency particles (using stored value).", total), this);
    currentSliderValue = 0;
    isConsumingCurrency = true;
    pendingOverflow.reset();
    if (currentWaterJetIndex >= 0 && currentWaterJetIndex < static_cast<int>(waterJetsList.size())) ResetSlider();
    const float delay = CalculateOptimalDelay(total);
    Log(fmt::format("Starting particle spawn with {} particles. Calculated delay: {}s", total, delay), this);
    // Runs detached from this call, so the task has to check for itself that the area still exists
    // after each wait.
    SpawnAndAnimateCurrencyParticles(particle, total, delay).Forget();
}

float WaterJetSelectorArea::CalculateOptimalDelay(std::int64_t _total) const {
    const float delay = SpawnDelay(_total);
    const float product = currencySpawnDelay * static_cast<float>(_total);
    // This branch only reports; the returned delay comes from SpawnDelay either way. With a spawn
    // delay of 0.05 s, 100 units would take 5 s, so a limit of 3 s triggers the message.
    if (_total > 0 && product > maxTotalTime)
        Log(fmt::format("Total time ({}s) exceeds max ({}s). Adjusting delay from {}s to {}s", product, maxTotalTime,
                        currencySpawnDelay, delay),
            this);
    return delay;
}

tasks::Task<> WaterJetSelectorArea::SpawnAndAnimateCurrencyParticles(engine::GameObject* _template, std::int64_t _total,
                                                                     float _delay) {
    Log(fmt::format("SpawnAndAnimateCurrencyParticles called with _totalAmount = {}, delay = {}s", _total, _delay),
        this);
    if (_total <= 0) {
        Warn(fmt::format("_totalAmount is {}, no particles to spawn.", _total), this);
        isConsumingCurrency = false;
        CompleteSelection(false);
        co_return;
    }
    totalParticlesToSpawn = _total;
    completedParticles = 0;
    // The time limit is measured on the real clock, while the waits between units count delta
    // time, so the number of units spawned before the limit can vary from run to run.
    const float start = engine::Time::realtimeSinceStartup();
    engine::Ref<WaterJetSelectorArea> self(this);
    tasks::CancellationToken token = lifetime.Token();
    for (std::int64_t i = 0; i < _total; ++i) {
        // The first unit leaves at once, so the delay falls between units and not before them.
        if (i >= 1)
            co_await tasks::Delay(Milliseconds(_delay), tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update,
                                  token);
        // The area may have been destroyed during the wait, so no member may be touched before
        // this check.
        if (!self) co_return;
        if (engine::Time::realtimeSinceStartup() - start >= maxTotalTime) {
            Log(fmt::format("maxTotalTime ({}s) reached at particle {}/{}. Fast-forwarding {} remaining currency.",
                            maxTotalTime, i, _total, _total - i),
                this);
            // Water not yet turned into units is credited in one step. If the limit hits at i =
            // 120 of 200, the other 80 go straight to the bar and no more units are spawned.
            FastForwardRemainingCurrency(_total - i, i);
            co_await CompleteWithRemainingParticlesInFlight(i);
            co_return;
        }
        Player::PlayerController* player = Track::CurrentPlayer();
        if (!player) {
            Warn("PlayerController.Instance is null. Cannot get spawn position.", this);
            // A unit with no starting point still counts as done, because the end is found by
            // comparing this count with totalParticlesToSpawn.
            ++completedParticles;
            continue;
        }
        engine::GameObject* unit = engine::Instantiate(_template);
        unit->SetActive(true);
        unit->transform()->SetPosition(player->transform()->position());
        unit->transform()->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(SoundType::SendWater);
        if (auto* haptic = Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::SendWater);
        // Parented after being placed, and keeping its world position, so it starts at the player.
        // The jump to local zero then ends on the target even if the target moves meanwhile.
        unit->transform()->SetParent(currencyTargetTransform.get(), true);
        if (auto* body = unit->GetComponent<engine::Rigidbody>()) {
            // Physics is switched off for the unit, otherwise gravity and collisions would pull
            // against the tween that moves it.
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
        }
        // The callback holds references it can test, not raw pointers, since the unit or the area
        // may be gone when the jump ends.
        engine::Ref<engine::GameObject> unitRef(unit);
        tween::DOLocalJump(unit->transform(), glm::vec3(0.f), CURRENCY_JUMP_POWER, CURRENCY_NUM_JUMPS,
                           CURRENCY_JUMP_DURATION)
            .SetEase(tween::Ease::Linear)
            .SetLink(gameObject())
            .OnComplete([self, unitRef] {
                if (!self) return;
                // The water is credited before the landing is counted, because the last landing
                // starts the completion and its unit should already be in the bar.
                self->OnCurrencyParticleReached();
                if (unitRef) engine::Destroy(unitRef.get());
                self->OnUnitLanded();
            });
    }
    co_await tasks::NextFrame(token);
}

void WaterJetSelectorArea::OnUnitLanded() {
    ++completedParticles;
    if (completedParticles >= totalParticlesToSpawn) {
        isConsumingCurrency = false;
        CompleteWithDelay().Forget();
    }
}

void WaterJetSelectorArea::OnCurrencyParticleReached() {
    if (!uiSlider) {
        Warn("UISlider is null. Cannot update slider.", this);
        return;
    }
    if (auto* counter = Player::PlayerWaterCounter::OfSquad()) counter->DecrementWaterCounter();
    // The bar is still animating towards full, so this unit belongs to the next jet. With two
    // landings in that time, an overflow of 0 grows to 2 and becomes the next bar's starting
    // value.
    if (pendingOverflow) {
        ++*pendingOverflow;
        return;
    }
    ++currentSliderValue;
    ProcessSliderValueWithOverflow();
}

// Sets the slider's target from currentSliderValue. It does nothing while an overflow is pending,
// because the current jet is then already paid for and its advance belongs to UpdateSliderSmooth.
void WaterJetSelectorArea::ProcessSliderValueWithOverflow() {
    if (pendingOverflow) return;
    while (currentWaterJetIndex >= 0 && currentWaterJetIndex < static_cast<int>(waterJetsList.size())) {
        DB_WaterJets* jet = waterJetsList[static_cast<std::size_t>(currentWaterJetIndex)];
        if (jet->WaterCost() != 0) {
            if (currentSliderValue < currentWaterJetCost) {
                targetSliderValue = static_cast<float>(currentSliderValue);
            } else {
                targetSliderValue = static_cast<float>(currentWaterJetCost);
                // Even an exact payment sets this, to 0, since having a value is what asks for the
                // advance. With a cost of 10 and a value of 14 the target is 10 and 4 wait.
                pendingOverflow = currentSliderValue - currentWaterJetCost;
            }
            return;
        }
        // A free jet needs no filling, so it is passed at once and the loop looks at the next one
        // with the same water. Each advance raises the index, which brings the loop to an end.
        if (waterJetsList.size() >= 2 && CardAt(CardPosition::Current)) {
            AdvanceToNextWaterJetImmediate();
            continue;
        }
        targetSliderValue = static_cast<float>(std::clamp<std::int64_t>(currentSliderValue, 0, currentWaterJetCost));
        return;
    }
}

void WaterJetSelectorArea::Update() {
    WaterSpendArea::Update();
    UpdateSliderSmooth();
}

void WaterJetSelectorArea::UpdateSliderSmooth() {
    ::Vexa::UI::Core::Components::UISlider* slider = uiSlider.get();
    if (!slider) return;
    const float v = slider->value();
    const float t = targetSliderValue;
    if (!Approximately(v, t)) {
        // Moves a fraction of the remaining gap each frame. At speed 10 and a 0.02 s frame, a bar
        // heading from 0 to 10 goes to 2, then 3.6. The clamp stops a long frame from
        // overshooting.
        const float next = v + (t - v) * std::clamp(engine::Time::deltaTime() * sliderSmoothSpeed, 0.f, 1.f);
        // The snap ends an approach that would otherwise only creep closer to the target.
        slider->SetValueWithoutNotify(std::fabs(next - t) < 0.01f ? t : next);
    }
    // The advance waits for the visible bar, not just the count, so the player sees each paid jet
    // fill up before the cards move.
    if (pendingOverflow && std::fabs(slider->value() - t) < SLIDER_FULL_THRESHOLD) {
        const std::int64_t overflow = *pendingOverflow;
        // Cleared before the calls below, as ProcessSliderValueWithOverflow returns immediately
        // while it is set.
        pendingOverflow.reset();
        AdvanceToNextWaterJetImmediate();
        // The surplus pays towards the next jet. If 30 are left and that jet costs 25, the target
        // becomes 25 and 5 wait again, so a large amount climbs several jets, one filled bar after
        // another.
        currentSliderValue = overflow;
        if (overflow <= 0) targetSliderValue = 0.f;
        else ProcessSliderValueWithOverflow();
    }
}

void WaterJetSelectorArea::AdvanceToNextWaterJetImmediate() {
    WaterJetCard* previous = CardAt(CardPosition::Previous);
    WaterJetCard* current = CardAt(CardPosition::Current);
    WaterJetCard* next = CardAt(CardPosition::Next);
    if (current && current->WaterJet()) {
        // The Current card's jet has just been paid for or was free. It goes to the zone with the
        // visual flag off; CompleteSelection can send the final choice with it on.
        selectedWaterJet = current->WaterJet();
        SetSelectedCleaner(selectedWaterJet, false);
    }
    // The three cards were read out above because the map is rebuilt from scratch. A slot with no
    // successor stays absent, and CardAt then returns null for it.
    activeCards.clear();
    if (current) activeCards[CardPosition::Previous] = current;
    if (next) activeCards[CardPosition::Current] = next;
    WaterJetCard* waiting = nullptr;
    if (!waitingCards.empty()) {
        waiting = waitingCards.front().get();
        waitingCards.pop();
        if (waiting) activeCards[CardPosition::Next] = waiting;
    }
    // The outgoing card slides to the pass area but is not destroyed here. It has left activeCards
    // and remains only as a child of the container.
    if (previous) MoveCardToPosition(previous, passArea.get(), CardPosition::Previous);
    if (current) MoveCardToPosition(current, previousArea.get(), CardPosition::Previous);
    if (next) MoveCardToPosition(next, currentArea.get(), CardPosition::Current);
    if (waiting) MoveCardToPosition(waiting, nextArea.get(), CardPosition::Next);
    // Keeps the index in step with the Current card. After the last jet it equals the list size,
    // which skips the block below and makes ProcessSliderValueWithOverflow do nothing.
    ++currentWaterJetIndex;
    if (currentWaterJetIndex < static_cast<int>(waterJetsList.size())) {
        currentWaterJetCost = waterJetsList[static_cast<std::size_t>(currentWaterJetIndex)]->WaterCost();
        if (auto* slider = uiSlider.get()) {
            slider->SetMinValue(0.f);
            slider->SetMaxValue(static_cast<float>(currentWaterJetCost));
            // The new bar starts empty at once, rather than easing down from the old jet's full
            // mark.
            slider->SetValueWithoutNotify(0.f);
        }
        targetSliderValue = 0.f;
    }
}

void WaterJetSelectorArea::MoveCardToPosition(WaterJetCard* _card, engine::Transform* _anchor, CardPosition _slot) {
    if (!_card) return;
    if (_anchor)
        tween::DOMove(_card->transform(), _anchor->position(), 0.3f)
            .SetEase(tween::Ease::OutCubic)
            .SetLink(gameObject());
    // Uses the same scales as Initialize, 1.2 for Current and 1 elsewhere. It runs even without an
    // anchor, so the card still takes on its new slot's look in place.
    tween::DOScale(_card->transform(), _slot == CardPosition::Current ? 1.2f : 1.f, 0.3f)
        .SetEase(tween::Ease::OutCubic)
        .SetLink(gameObject());
    _card->SetCardPosition(_slot);
}

void WaterJetSelectorArea::FastForwardRemainingCurrency(std::int64_t _remaining, std::int64_t _inFlight) {
    if (_remaining <= 0) return;
    // While the bar fills up to a paid jet, water beyond its cost waits as the overflow, as a
    // landing unit's does; added to the slider value it would be lost when the bar moves on.
    if (pendingOverflow) {
        *pendingOverflow += _remaining;
    } else {
        currentSliderValue += _remaining;
        // One call is enough for any amount. With a cost of 10, a value of 4 and 16 remaining, the
        // value becomes 20, the target 10, and the other 10 wait as overflow.
        ProcessSliderValueWithOverflow();
    }
    if (auto* counter = Player::PlayerWaterCounter::OfSquad()) counter->SetWaterCounterAmount(_inFlight);
}

void WaterJetSelectorArea::CompleteSelection(bool _updateGateVisualAndAnimation) {
    Log("CompleteSelection called. Current selectedWaterJet: " +
            (selectedWaterJet ? selectedWaterJet->RowName() : std::string("null")),
        this);
    WaterJetCard* previous = CardAt(CardPosition::Previous);
    WaterJetCard* current = CardAt(CardPosition::Current);
    Log(fmt::format("activeCards keys: Previous={}, Current={}, Next={}", previous != nullptr, current != nullptr,
                    CardAt(CardPosition::Next) != nullptr),
        this);
    // An advance moves the paid jet into Previous, so this slot holds the best jet reached. The
    // Current card is only partly paid and is used just as a fallback when nothing is selected.
    if (previous) {
        if (DB_WaterJets* jet = previous->WaterJet()) {
            selectedWaterJet = jet;
            Log("Selected WaterJet from PreviousArea: " + jet->RowName(), this);
        } else {
            Warn(fmt::format("PreviousArea card is null or WaterJet is null. Card: {}", true), this);
        }
    }
    if (!selectedWaterJet && current && current->WaterJet()) {
        selectedWaterJet = current->WaterJet();
        Log("Selected WaterJet from CurrentArea (fallback): " + selectedWaterJet->RowName(), this);
    }
    if (!selectedWaterJet) Warn("No valid WaterJet found. Using last selectedWaterJet: null", this);
    // Done before the event, so listeners run after the zone has been given the final jet.
    if (_updateGateVisualAndAnimation && selectedWaterJet) SetSelectedCleaner(selectedWaterJet, true);
    if (selectedWaterJet) OnWaterJetSelected.Invoke(selectedWaterJet);
    else engine::Debug::LogError("WaterJetSelectorArea: Cannot complete selection - selectedWaterJet is null!", this);
    if (auto* counter = Player::PlayerWaterCounter::OfSquad()) counter->HideWaterCounter();
    // Reached even when no jet was found, so the player's selector flag is released in that case
    // too.
    Deactivate();
    RotatePivotTransform();
}

// The area tips over and fades out; without its pivot it stays as it is.
void WaterJetSelectorArea::RotatePivotTransform() {
    engine::Transform* pivot = pivotTransform.get();
    if (!pivot) {
        Warn("PivotTransform is null. Cannot rotate.", this);
        return;
    }
    // Added to the pivot's present angles, so a tilt set in the scene is kept as the starting
    // point.
    tween::DOLocalRotate(pivot, pivot->localEulerAngles() + glm::vec3(89.f, 0.f, 0.f), 0.5f)
        .SetEase(tween::Ease::OutBounce)
        .SetLink(gameObject());
    if (auto* group = canvasGroup.get())
        tween::DOFade(group, 0.f, 0.5f).SetEase(tween::Ease::OutQuad).SetLink(gameObject());
    else Warn("CanvasGroup is null. Cannot fade UI elements.", this);
}

// Clears the running flag and the player's selector flag that OnPlayerInteraction set. The
// interaction detector switched off there is not turned back on here.
void WaterJetSelectorArea::Deactivate() {
    isActive = false;
    if (auto* sound = Managers::SoundManager::Instance()) sound->ResetRapidPlayTracking();
    if (auto* player = Track::CurrentPlayer()) player->SetWaterJetSelectorAreaActive(false);
}

// Empties the water balance without units, slider or selection. A missing wallet, currency or
// balance, or one already at zero, makes it do nothing.
void WaterJetSelectorArea::ResetWaterCurrency() {
    auto* wallet = Managers::WalletManager::Instance();
    DB_Currency* water = DB_Currency::E_Water();
    DB_CurrencyBalance* balance = wallet && water ? wallet->GetBalance(water) : nullptr;
    if (balance && balance->Amount() > 0)
        wallet->SpendBalance(water, balance->Amount(), RESET_SOURCE, RESET_SOURCE, nullptr);
}

}  // namespace Vexa::Game::Components::WaterJets
