// The hero page's skills panel: one hero's run skills and perma skills as cards on two tabs. It
// only displays; it is shown and hidden by switching its root object.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

// Declares the skills panel and the card it is built from; the hero page drives the panel from
// outside. Open is handed the selected hero, and the page asks for Refresh during its own redraw
// only while BoundHero returns one. The card has a separate setup for each kind of skill, and in
// both the caller decides whether the card counts as locked. Spawned cards sit in one list, and a
// single flag tells which of the two tabs is showing.
class DB_Hero;
class DB_HeroPermaSkill;
class DB_SkillRarity;
class DB_ViewSkills;

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero {

class UIHeroSkillCard final : public engine::Behaviour {
public:
    void Setup(DB_ViewSkills* _skill, bool _locked);
    void SetupPerma(DB_HeroPermaSkill* _perma, bool _locked);
    // Static, so a skill's rarity, icon, owner and name can be looked up without a card instance.
    static DB_SkillRarity* GetRarity(const DB_ViewSkills* _skill);
    static engine::Sprite* GetIcon(const DB_ViewSkills* _skill);
    static DB_Hero* GetOwner(const DB_ViewSkills* _skill);
    static std::string BuildDisplayName(const DB_ViewSkills* _skill);

    engine::Image* imgFrame = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Text* txtName = nullptr;
    engine::GameObject* lockedOverlay = nullptr;
};

class UIHeroSkillsPopup final : public engine::Behaviour {
public:
    // Null until a hero is bound. The hero page tests this before it asks for a Refresh, so an
    // unbound panel is left alone.
    DB_Hero* BoundHero() const { return boundHero; }
    bool ShowingPermaSkills() const { return showingPermaSkills; }
    void Open(DB_Hero* _hero);
    void Refresh();
    void Close();
    void ShowSkillsTab();
    void ShowPermaTab();
    void EnsureCards(int _count);
    // A reference to the panel's own list, not a copy: it must not outlive the panel.
    const std::vector<UIHeroSkillCard*>& SpawnedCards() const { return spawnedCards; }

    engine::GameObject* root = nullptr;
    engine::Image* imgPortrait = nullptr;
    engine::Text* txtHeroName = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Text* txtSectionTitle = nullptr;
    engine::Transform* cardContainer = nullptr;
    // The card template: builds one card under the container.
    std::function<UIHeroSkillCard*(engine::Transform*)> cardPrefab;
    Vexa::UI::Core::Components::Button::UIButton* btnClose = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* btnSkillsTab = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* btnPermaTab = nullptr;
    engine::GameObject* skillsTabSelected = nullptr;
    engine::GameObject* permaTabSelected = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<UIHeroSkillCard*> spawnedCards;
    DB_Hero* boundHero = nullptr;
    bool showingPermaSkills = false;
    engine::ScopedSubscription closeId, skillsTabId, permaTabId;
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero
