// The gear merge panel: every owned duplicate as a unit below, a main slot, two secondary slots
// and a result slot above. Three equal units staged and Merge asks the gear manager for the
// merge; Quick Merge merges everything it can. Units keep gear row ids and rarities, never stack
// rows, so a stack deleted by a merge leaves nothing dangling; the panel never writes the tables.
#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "data/gear/eGearRarity.h"
#include "platform/engine/Event.h"
#include "platform/tabledb/RowId.h"
#include "platform/tween/Ease.h"
#include "ui/pages/gear/UIGearAnimatedPanel.h"

class DB_Gear;

namespace engine {
class GameObject;
class ScrollRect;
class Transform;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

class UIGearItemFrame;

class UIGearMergePanel final : public UIGearAnimatedPanel {
public:
    struct StagedMergeUnit {
        tabledb::RowId GearId;
        bool HasGear = false;
        eGearRarity Rarity = eGearRarity::Base;

        static StagedMergeUnit Of(const DB_Gear* _gear, eGearRarity _rarity);
        DB_Gear* Gear() const;
        bool IsValid() const { return HasGear; }
        bool operator==(const StagedMergeUnit& _other) const {
            if (!HasGear || !_other.HasGear) return HasGear == _other.HasGear;
            return GearId == _other.GearId && Rarity == _other.Rarity;
        }
    };
    enum class eMergeSlotType { Main = 0, Secondary = 1, Result = 2 };

    static constexpr int MERGE_REQUIRED_COUNT = 3;
    static constexpr int SECONDARY_SLOT_COUNT = 2;
    static constexpr const char* ITEMS_SCROLL_PATH = "Down/ItemsScroll";
    static constexpr const char* ITEMS_CONTAINER_PATH = "Down/ItemsScroll/Viewport/Items";
    static constexpr const char* ITEMS_CONTAINER_FALLBACK_PATH = "Down/Items";
    static constexpr const char* MERGE_MAIN_PATH = "Top/MergeMain";
    static constexpr const char* MERGE_MAIN_1_PATH = "Top/MergeMain_1";
    static constexpr const char* MERGE_RESULT_PATH = "Top/MergeResult";
    static constexpr const char* MERGE_BUTTON_PATH = "Down/BottomPart/Merge";
    static constexpr const char* QUICK_MERGE_BUTTON_PATH = "Top/BottomHolder/QuickMerge";
    static constexpr const char* CLOSE_BUTTON_PATH = "Down/BottomPart/CloseButton";
    static constexpr const char* CONTAINER_NAME = "Container";

    void Open(bool _withFeedbacks);
    void Close(bool _withFeedbacks);
    void RefreshInventory();
    void SetRefreshHandler(std::function<void()> _handler) { refreshParentRequested = std::move(_handler); }
    void OnClickQuickMerge();
    void OnClickExecuteMerge();
    void OnClickClose() { Close(true); }

    bool CanExecuteMerge(DB_Gear*& _gear, eGearRarity& _rarity) const;
    const std::vector<StagedMergeUnit>& AvailableUnits() const { return availableUnits; }
    std::vector<StagedMergeUnit> VisibleUnits() const;
    const StagedMergeUnit& MainUnit() const { return mergeMainUnit; }
    const std::array<StagedMergeUnit, SECONDARY_SLOT_COUNT>& SecondarySlots() const { return secondarySlots; }
    const std::vector<UIGearItemFrame*>& InventoryFrames() const { return spawnedItemFrames; }
    UIGearItemFrame* MainFrame() const { return mergeMainFrame; }
    UIGearItemFrame* ResultFrame() const { return mergeResultFrame; }
    const std::vector<UIGearItemFrame*>& SecondaryFrames() const { return mergeSecondaryFrames; }

    // Scene references, resolved by path when unset.
    engine::Transform* itemsContainer = nullptr;
    engine::ScrollRect* inventoryScrollRect = nullptr;
    // Builds one inventory frame under the given parent (the scene's frame template).
    std::function<UIGearItemFrame*(engine::Transform*)> createItemFrame;
    engine::GameObject* mergeMainRoot = nullptr;
    engine::GameObject* mergeMainSecondaryRoot = nullptr;
    engine::GameObject* mergeResultRoot = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* mergeButton = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* quickMergeButton = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* closeButton = nullptr;

    // The inventory's pop-in: each frame grows from the start scale to its resting scale, one
    // after the other down the list.
    float inventoryAccordionStartDelay = 0.f;
    float inventoryAccordionDuration = 0.3f;
    float inventoryAccordionDelayBetweenItems = 0.03f;
    tween::Ease inventoryAccordionEase = tween::Ease::OutBack;
    glm::vec3 inventoryAccordionStartScale{0.f};

protected:
    void Init() override;
    void OnShowStart() override;
    void OnDestroy() override;

private:
    void Initialize();
    engine::Transform* PanelRoot() const;
    void ResolveSlotFrames();
    void ClearStaging();
    void RebuildAvailableUnits();
    void SortUnits();
    void RefreshAll();
    void RefreshSlots();
    void RefreshButtons();
    void OnInventoryClicked(UIGearItemFrame* _frame);
    void OnSlotClicked(UIGearItemFrame* _frame, eMergeSlotType _slot);
    void ReturnUnit(const StagedMergeUnit& _unit);
    void PlayInventoryAccordion();
    void StopInventoryAccordion();

    std::vector<StagedMergeUnit> availableUnits;
    StagedMergeUnit mergeMainUnit;
    std::array<StagedMergeUnit, SECONDARY_SLOT_COUNT> secondarySlots{};
    std::vector<UIGearItemFrame*> spawnedItemFrames;
    std::map<const UIGearItemFrame*, glm::vec3> itemFrameRestScales;
    UIGearItemFrame* mergeMainFrame = nullptr;
    std::vector<UIGearItemFrame*> mergeSecondaryFrames;
    UIGearItemFrame* mergeResultFrame = nullptr;
    std::function<void()> refreshParentRequested;
    bool isInitialized = false;
    engine::ScopedSubscription mergeSub, quickSub, closeSub;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
