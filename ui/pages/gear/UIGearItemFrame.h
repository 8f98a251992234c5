// One gear frame: a piece's icon, its rarity's frame sprite, its slot level, the equipped sign,
// or empty. The frame keeps the bound stack and the shown gear as row ids, so a stack deleted by
// a merge never leaves it holding a dead row. The alternate handler (with the frame) takes
// precedence over the row handler (with the frame and the bound stack).
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "data/gear/eGearRarity.h"
#include "data/gear/eGearSlotType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/tabledb/RowId.h"

class DB_Gear;
class DB_PlayerGearInventory;

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

class UIGearItemFrame final : public engine::Behaviour {
public:
    using ClickHandler = std::function<void(UIGearItemFrame*)>;
    using RowClickHandler = std::function<void(UIGearItemFrame*, DB_PlayerGearInventory*)>;

    // A stack row's piece, or an empty frame for none.
    void Setup(const DB_PlayerGearInventory* _row, bool _showUpgradeArrow = false);
    void SetupEmpty() { Setup(nullptr, false); }
    // Display only: a piece by gear and rarity; no gear shows an empty frame.
    void SetupMergeDisplay(const DB_Gear* _gear, eGearRarity _rarity, bool _interactable, bool _showLevelText);
    // Display only: any sprite with a rarity frame and an optional label.
    void SetupStaticIconDisplay(const engine::Sprite* _icon, eGearRarity _frameRarity, const std::string& _labelText,
                                bool _interactable);

    // The bound stack, looked up again by id; none when unbound or gone.
    DB_PlayerGearInventory* BoundRow() const;
    // The shown gear, looked up again by id; none when empty or when the row is gone.
    DB_Gear* ShownGear() const;
    eGearRarity ShownRarity() const { return shownRarity; }
    bool HasGear() const { return hasGear; }
    bool TryGetMergeDisplay(DB_Gear*& _gear, eGearRarity& _rarity) const;
    const std::string& LevelText() const;

    void SetClickHandler(RowClickHandler _handler);
    void SetAlternateClickHandler(ClickHandler _handler);
    void ClearHandlers();

    // Scene references, looked up among the children by name ("Icon", "Frame", "Level",
    // "EquippedSign", "UpgradeArrow", "EmptyOverlay") when unset.
    engine::Image* icon = nullptr;
    engine::Image* rarityFrame = nullptr;
    engine::Text* levelText = nullptr;
    engine::GameObject* equippedSign = nullptr;
    engine::GameObject* upgradeArrow = nullptr;
    engine::GameObject* emptyOverlay = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* button = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResolveReferences();
    void OnClicked();
    void ApplyIcon(const engine::Sprite* _sprite, bool _hasData);
    void ApplyItemRarityFrame(eGearRarity _rarity, bool _hasData);
    void ApplyLevelText(bool _visible, std::optional<eGearSlotType> _slot, const std::string& _customText);

    tabledb::RowId boundRowId;
    bool hasBoundRow = false;
    tabledb::RowId shownGearId;
    eGearRarity shownRarity = eGearRarity::Base;
    bool hasGear = false;
    RowClickHandler rowClick;
    ClickHandler alternateClick;
    engine::ScopedSubscription clickSubscription;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
