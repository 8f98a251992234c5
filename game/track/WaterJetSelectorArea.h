// The stretch of road before a cleaning zone that turns the run's Water into the choice of a
// water jet: on the squad's touch the whole balance is spent, one unit flies from the squad to
// a slider per unit, the slider fills towards the next jet's cost (water beyond a cost carries
// into the next jet), and when the water is used up the last jet paid for in full is handed to
// the cleaning zone and announced.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <vector>

#include "game/track/WaterSpendArea.h"
#include "platform/engine/Cloneable.h"

class DB_WaterJets;

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine
namespace Vexa::UI::Core::Components {
class UISlider;
}
namespace Vexa::Game::Components::CleaningZones {
class CleaningZoneController;
}

namespace Vexa::Game::Components::WaterJets {

enum class CardPosition { Previous = 0, Current = 1, Next = 2 };

class WaterJetCard final : public engine::Cloneable<WaterJetCard, engine::Behaviour> {
public:
    void Init(DB_WaterJets* _jet);
    void SetCardPosition(CardPosition _position);
    DB_WaterJets* WaterJet() const { return waterJetRef; }
    CardPosition Position() const { return position; }
    bool operator==(const WaterJetCard&) const = default;

    // Scene values.
    DB_WaterJets* waterJetRef = nullptr;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> backgroundImage;
    const engine::Sprite* previousBackground = nullptr;
    const engine::Sprite* currentBackground = nullptr;
    const engine::Sprite* nextBackground = nullptr;

private:
    engine::Transient<CardPosition> position{CardPosition::Current};
};

class WaterJetSelectorArea final : public engine::Cloneable<WaterJetSelectorArea, Track::WaterSpendArea> {
public:
    static constexpr float SelectorPlayerMoveSpeed = 0.5f;
    static constexpr float SELECTOR_AREA_SPEED = AREA_SPEED;
    static constexpr float CURRENCY_JUMP_POWER = 1.f;
    static constexpr int CURRENCY_NUM_JUMPS = 1;
    static constexpr float SLIDER_FULL_THRESHOLD = 0.01f;

    WaterJetSelectorArea() : Cloneable(0.f, 0.05f) {}

    void Initialize();
    DB_WaterJets* GetSelectedWaterJet() const { return selectedWaterJet; }
    void StartCurrencyConsumption();
    void Deactivate();
    void ResetWaterCurrency();

    // Read by tests and the run screen.
    const std::vector<DB_WaterJets*>& WaterJetsList() const { return waterJetsList; }
    int CurrentWaterJetIndex() const { return currentWaterJetIndex; }
    WaterJetCard* CardAt(CardPosition _position) const;
    bool IsConsumingCurrency() const { return isConsumingCurrency; }
    bool operator==(const WaterJetSelectorArea&) const = default;

    // Shared by every area: the jet chosen when a selection completes.
    inline static engine::Event<DB_WaterJets*> OnWaterJetSelected;

    // Scene values.
    engine::Ref<engine::Transform> previousArea, currentArea, nextArea, passArea, waitingArea;
    engine::Ref<engine::Transform> cardsContainer;
    engine::Ref<engine::Transform> pivotTransform;
    engine::Ref<::Vexa::UI::Core::Components::UISlider> uiSlider;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> waterJetCardPrefab;
    engine::Ref<engine::Transform> currencyTargetTransform;
    engine::Ref<CleaningZones::CleaningZoneController> cleaningZoneController;
    float sliderSmoothSpeed = 15.f;

protected:
    void Start() override { Initialize(); }
    void OnEnable() override;
    void Update() override;

private:
    void OnPlayerInteraction(Weapons::WeaponInteraction* _weapon) override;
    // The run screen's evolver slider, equipment bar and skill cards make way for the cards.
    void HideUIElementsForWaterJetSelector();
    void ClearAllCards();
    WaterJetCard* CreateCard(DB_WaterJets* _jet, engine::Transform* _anchor);
    void ResetSlider();
    float CalculateOptimalDelay(std::int64_t _total) const;
    tasks::Task<> SpawnAndAnimateCurrencyParticles(engine::GameObject* _template, std::int64_t _total, float _delay);
    void OnUnitLanded();
    void OnCurrencyParticleReached();
    void ProcessSliderValueWithOverflow();
    void UpdateSliderSmooth();
    void AdvanceToNextWaterJetImmediate();
    void MoveCardToPosition(WaterJetCard* _card, engine::Transform* _anchor, CardPosition _slot);
    void FastForwardRemainingCurrency(std::int64_t _remaining, std::int64_t _inFlight);
    void Complete(bool _updateGateVisualAndAnimation) override { CompleteSelection(_updateGateVisualAndAnimation); }
    void CompleteSelection(bool _updateGateVisualAndAnimation);
    void RotatePivotTransform();
    void SetSelectedCleaner(DB_WaterJets* _jet, bool _updateVisual);
    CleaningZones::CleaningZoneController* ZoneAhead();

    engine::Transient<std::vector<DB_WaterJets*>> waterJetsList;
    engine::Transient<int> currentWaterJetIndex{0};
    engine::Transient<std::int64_t> currentSliderValue{0};
    engine::Transient<std::map<CardPosition, engine::Ref<WaterJetCard>>> activeCards;
    engine::Transient<std::queue<engine::Ref<WaterJetCard>>> waitingCards;
    engine::Transient<DB_WaterJets*> selectedWaterJet{nullptr};
    engine::Transient<bool> initialCleanerSent{false};
    engine::Transient<std::int64_t> currentWaterJetCost{0};
    engine::Transient<float> targetSliderValue{0.f};
    engine::Transient<std::optional<std::int64_t>> pendingOverflow;
};

}  // namespace Vexa::Game::Components::WaterJets
