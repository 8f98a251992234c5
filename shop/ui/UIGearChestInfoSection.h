// The chance popup's parts: a section per drop kind with its title and chance, and an entry per
// piece the kind can give with its chance and a lock while the piece is not unlocked yet.
#pragma once
#include <string>
#include <vector>

#include "game/meta/gear/GearChestShop.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {
class UIGearItemFrame;
}

namespace Vexa::Game::UI::Popups::GearChest {

class UIGearChestInfoEntry : public engine::Behaviour {
public:
    void Setup(const ::Vexa::Game::Components::Gear::GearChestDropChanceEntry* entry);
    void Clear();

    engine::Ref<engine::Text> txtPercent;
    engine::Ref<engine::RectTransform> itemFrameRoot;
    std::string itemFramePrefab;  // the registered template of the gear frame
    engine::Ref<engine::GameObject> lockImage;

private:
    Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame* EnsureFrame();

    engine::Ref<Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame> spawnedItemFrame;
};

class UIGearChestInfoSection : public engine::Behaviour {
public:
    void Setup(const ::Vexa::Game::Components::Gear::GearChestDropChanceSection* section);
    void Clear();
    const std::vector<engine::Ref<UIGearChestInfoEntry>>& Entries() const { return spawnedEntries; }

    engine::Ref<engine::Text> txtTitle, txtProbability;
    engine::Ref<engine::RectTransform> itemsContainer;
    std::string entryPrefab;  // the registered template of an entry

private:
    std::vector<engine::Ref<UIGearChestInfoEntry>> spawnedEntries;
};

}  // namespace Vexa::Game::UI::Popups::GearChest
