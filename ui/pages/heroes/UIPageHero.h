// The main screen's hero page: the roster as cards, the two hero slots and the selected hero's
// detail panel with its level, ability tag, upgrade nodes and the skills, equip and unlock or
// upgrade buttons. The hero manager decides everything; the page forwards taps and redraws.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Event.h"
#include "ui/framework/widgets/UIPaginationPage.h"

class DB_Hero;

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero {

class UIHeroCardFrame;
class UIHeroNodeRow;
class UIHeroSkillsPopup;
class UIHeroSlotWidget;

class UIPageHero final : public Vexa::UI::Core::Components::Pagination::UIPaginationPage {
public:
    using UIButton = Vexa::UI::Core::Components::Button::UIButton;

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void RefreshAll();
    void Select(DB_Hero* _hero);
    DB_Hero* SelectedHero() const { return selectedHero; }
    void OnclickButtonSettings();
    void OnClickBtnGiantHunt();
    int GetPageIndex() const;
    bool IsActivePage() const;
    const std::vector<UIHeroCardFrame*>& SpawnedCards() const { return spawnedCards; }
    const std::vector<UIHeroNodeRow*>& SpawnedRows() const { return spawnedRows; }

    engine::GameObject* unlockedContent = nullptr;
    engine::GameObject* lockedContent = nullptr;
    engine::Text* txtLockedRequirement = nullptr;
    engine::Image* imgPortrait = nullptr;
    engine::Text* txtHeroName = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Text* txtAbilityTag = nullptr;
    UIButton* btnPerks = nullptr;
    UIButton* btnEquip = nullptr;
    engine::Text* txtEquipLabel = nullptr;
    UIButton* btnAction = nullptr;
    engine::Text* txtActionLabel = nullptr;
    engine::Text* txtActionCost = nullptr;
    engine::Image* imgActionCurrency = nullptr;  // the cost's currency, beside it
    engine::Transform* nodeContainer = nullptr;
    // The templates: each builds one row or card under its container.
    std::function<UIHeroNodeRow*(engine::Transform*)> nodeRowPrefab;
    engine::Transform* rosterContainer = nullptr;
    std::function<UIHeroCardFrame*(engine::Transform*)> cardPrefab;
    std::vector<UIHeroSlotWidget*> slotWidgets;
    UIHeroSkillsPopup* skillsPopup = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void RefreshRoster();
    void RefreshSlots();
    void RefreshSelectedHero();
    void OnSlotClicked(UIHeroSlotWidget* _slot);
    void OnPerksClicked();
    void OnEquipClicked();
    void OnActionClicked();

    std::vector<UIHeroCardFrame*> spawnedCards;
    std::vector<UIHeroNodeRow*> spawnedRows;
    DB_Hero* selectedHero = nullptr;
    bool subscribed = false;
    engine::ScopedSubscription loadoutSub, unlockedSub, progressSub;
    engine::ScopedSubscription perksId, equipId, actionId;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero
