// A chest's drop chances, one section a drop kind, under "CHANCES"; opened by the info button of
// its shop card.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

class DB_GearChest;

namespace engine {
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Popups::GearChest {

class UIGearChestInfoSection;

class UIPopUpGearChestInfo final : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpGearChestInfo> {
public:
    void Initialize() override;
    void ShowChest(DB_GearChest* _chest);
    const std::vector<engine::Ref<UIGearChestInfoSection>>& Sections() const { return spawnedSections; }

    engine::Ref<engine::Text> txtHeader;
    // Scrolls the sections; still while the popup fades in or out, from the top once it is up.
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> sectionsContainer;
    std::string sectionPrefab;  // the registered template of a section

protected:
    void Awake() override;
    void OnShowStart() override;
    void OnShowComplete() override;
    void OnHideStart() override;

private:
    void StopScroll();

    DB_GearChest* activeChest = nullptr;
    std::vector<engine::Ref<UIGearChestInfoSection>> spawnedSections;
};

}  // namespace Vexa::Game::UI::Popups::GearChest
