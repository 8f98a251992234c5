// One gear frame: a piece's icon, its rarity's frame colour and its slot level, or empty. The
// frame keeps the shown gear as a row id, so a stack deleted by a merge never leaves it holding
// a dead row. Clicks go to the alternate handler with the frame.
#pragma once
#include <functional>
#include <string>

#include "data/gear/eGearRarity.h"
#include "platform/engine/Behaviour.h"
#include "platform/tabledb/RowId.h"

class DB_Gear;
class DB_PlayerGearInventory;

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

class UIGearItemFrame final : public engine::Behaviour {
public:
    using ClickHandler = std::function<void(UIGearItemFrame*)>;

    // A stack row's piece, or an empty frame for none.
    void Setup(const DB_PlayerGearInventory* _row);
    // A piece by gear and rarity; no gear shows an empty frame.
    void SetupMergeDisplay(const DB_Gear* _gear, eGearRarity _rarity, bool _interactable, bool _showLevelText);

    // The shown gear, looked up again by id; none when empty or when the row is gone.
    DB_Gear* ShownGear() const;
    eGearRarity ShownRarity() const { return shownRarity; }
    bool HasGear() const { return hasGear; }
    const std::string& LevelText() const;

    void SetRowClickHandler(ClickHandler _handler) { rowClick = std::move(_handler); }
    void SetAlternateClickHandler(ClickHandler _handler) { alternateClick = std::move(_handler); }
    void ClearHandlers();

    // Scene references, looked up among the children by name ("Icon", "Frame", "Level") when unset.
    engine::Image* icon = nullptr;
    engine::Image* rarityFrame = nullptr;
    engine::Text* levelText = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* button = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResolveReferences();
    void OnClicked();

    tabledb::RowId shownGearId;
    eGearRarity shownRarity = eGearRarity::Base;
    bool hasGear = false;
    ClickHandler rowClick, alternateClick;
    std::uint64_t clickSubscription = 0;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
