// The gear page of the main screen: the six equipped slots around the character preview, the
// battle power and three fight boosts that count up when they change, the active set bonus, one
// row per gear set with its best owned pieces, and the detail and merge panels. It reads the
// gear manager on every refresh and keeps only display caches.
#pragma once
#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "data/gear/eGearSet.h"
#include "platform/engine/Event.h"
#include "ui/framework/widgets/UIPaginationPage.h"

class DB_Era;
class DB_PlayerGearInventory;

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

class UIGearDownInfoPanel;
class UIGearDownTabController;
class UIGearEquippedSlotView;
class UIGearInventorySetRow;
class UIGearItemFrame;
class UIGearMergePanel;
class UIGearPageCharacterDisplay;

class UIPageGear final : public Vexa::UI::Core::Components::Pagination::UIPaginationPage {
public:
    // Must stay longer than the 0.45 s pop in AnimateLabel, because the scale's way back lasts the
    // difference, now 0.55 s.
    static constexpr float SummaryValueAnimDuration = 1.0f;
    static constexpr float SummaryValueScalePeak = 1.12f;
    static constexpr glm::vec4 SummaryIncreaseColor{0.25f, 0.92f, 0.35f, 1.f};
    static constexpr glm::vec4 SummaryDecreaseColor{0.95f, 0.28f, 0.28f, 1.f};

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void OpenDetail(DB_PlayerGearInventory* _row);
    void OnClickMerge();
    void OnClickUnequipAll();
    void OnClickCloseDetail();
    void OnclickButtonSettings();

    const std::vector<UIGearInventorySetRow*>& SpawnedSetRows() const { return spawnedSetRows; }
    // During a count this is the intermediate number on screen, not the manager's total.
    int DisplayedBattlePower() const { return displayedBattlePower; }
    const std::vector<float>& DisplayedBoostValues() const { return displayedBoostValues; }

    // Scene references; all optional.
    const DB_Era* pageUnlockEra = nullptr;
    engine::GameObject* lockedContent = nullptr;
    engine::GameObject* unlockedContent = nullptr;
    engine::Text* unlockedEraText = nullptr;
    // Null entries are skipped.
    std::vector<UIGearEquippedSlotView*> equippedSlots;
    engine::Text* battlePowerText = nullptr;
    // The size of this list decides how many boost values are requested. A null entry is skipped
    // but keeps its index, so the labels after it still show their own boost.
    std::vector<engine::Text*> fightBoostValueTexts;
    engine::GameObject* setBonusLockedRoot = nullptr;
    engine::GameObject* setBonusIconsRoot = nullptr;
    engine::Text* setBonusExplanationText = nullptr;
    // Looked up among the children when left unset.
    UIGearDownTabController* downTabController = nullptr;
    UIGearDownInfoPanel* downInfoPanel = nullptr;
    engine::Transform* setRowsContainer = nullptr;
    // Builds one set row under the container (the set-row asset).
    std::function<UIGearInventorySetRow*(engine::Transform*)> createSetRow;
    // Kept inactive, and exempt from the removal of stray rows.
    UIGearInventorySetRow* inventorySetRowTemplate = nullptr;
    // When unset, found by object name and by its Top and Down children.
    UIGearMergePanel* mergePanel = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* mergeOpenButton = nullptr;
    UIGearPageCharacterDisplay* characterDisplay = nullptr;

protected:
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ResolveMergePanel();
    void ResolveCharacterDisplay();
    void Subscribe();
    void Unsubscribe();
    void RefreshUnlockState();
    void RefreshAll();
    void RefreshTopSummary();
    void RefreshSetBonusSummary();
    void RefreshSetRows();
    void SetSummaryInstant(int _battlePower, const std::vector<float>& _boosts);
    void SetSummaryAnimated(int _battlePower, const std::vector<float>& _boosts);
    void AnimateLabel(engine::Text* _label, float _from, float _to, glm::vec4 _baseColor,
                      std::function<void(float)> _store);
    void StopSummaryAnimations();
    void CloseDetailPanel();
    void HandleOnItemFrameClicked(UIGearItemFrame* _frame, DB_PlayerGearInventory* _row);
    void HandleOnSetBonusActivateClicked(eGearSet _set);
    // Enlarges the boost caches without dropping values already held.
    void GrowBoostCaches(std::size_t _values);

    // The row pool, in the order of kAllGearSets. An entry must stay alive while it is listed,
    // since refreshes call into it without a check.
    std::vector<UIGearInventorySetRow*> spawnedSetRows;
    // True exactly while the four manager subscriptions below are held.
    bool isSubscribed = false;
    bool isMergeOpenButtonWired = false;
    bool isCharacterDisplayWired = false;
    // Set by the first summary refresh and not cleared afterwards; from then on changes are
    // animated.
    bool hasInitializedTopSummary = false;
    // The number on display, updated at each step of a count, and the starting point of the next
    // one.
    int displayedBattlePower = 0;
    std::vector<float> displayedBoostValues;
    // The colour the label returns to after a tint, read from the label in the first summary
    // refresh.
    glm::vec4 battlePowerBaseColor{1.f};
    // Indexed like fightBoostValueTexts, while displayedBoostValues may have a different length.
    std::vector<glm::vec4> boostBaseColors;
    // Lives from Init to OnDestroy, across disabling.
    engine::ScopedSubscription mergeOpenSub;
    // Their callbacks capture this page, so they are released when it is disabled or destroyed.
    engine::ScopedSubscription loadoutSub, grantedSub, mergedSub, setBonusSub;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
