/*
 * Shows a hero's skills in a popup with two tabs, one for the hero's own skills and one for the
 * perma skills. Opening binds a hero and picks the first tab; a tab click flips a flag, and both
 * end in Refresh, which redraws everything from the bound hero and the hero manager. Cards come
 * from a pool that grows on demand and is shared by the two tabs, so a card may show a skill now
 * and a perma skill later.
 */
#include "ui/pages/heroes/UIHeroSkillsPopup.h"

#include <string>

#include "data/skills/DB_Hero.h"
#include "data/skills/DB_HeroPermaSkill.h"
#include "data/skills/DB_SkillRarity.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "game/meta/heroes/HeroManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIButton.h"
#include "ui/pages/heroes/UIHeroWidgets.h"
#include "platform/engine/Strings.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero {

using Vexa::Game::Managers::HeroManager;

namespace {

constexpr glm::vec4 kPermaLocked{0.45f, 0.48f, 0.55f, 1.f};
constexpr glm::vec4 kPermaUnlocked{0.62f, 0.35f, 0.85f, 1.f};

}  // namespace

// Card.

DB_SkillRarity* UIHeroSkillCard::GetRarity(const DB_ViewSkills* _skill) {
    // A dynamic_cast of null yields null, so a null skill ends in nullptr just like a skill that
    // is neither passive nor active.
    if (auto* passive = dynamic_cast<const DB_SkillsPassive*>(_skill)) return passive->Rarity();
    if (auto* active = dynamic_cast<const DB_SkillsActive*>(_skill)) return active->Rarity();
    return nullptr;
}

engine::Sprite* UIHeroSkillCard::GetIcon(const DB_ViewSkills* _skill) {
    if (auto* passive = dynamic_cast<const DB_SkillsPassive*>(_skill)) return passive->DefaultIcon();
    if (auto* active = dynamic_cast<const DB_SkillsActive*>(_skill)) return active->DefaultIcon();
    return nullptr;
}

DB_Hero* UIHeroSkillCard::GetOwner(const DB_ViewSkills* _skill) {
    if (auto* passive = dynamic_cast<const DB_SkillsPassive*>(_skill)) return passive->HeroOwner();
    if (auto* active = dynamic_cast<const DB_SkillsActive*>(_skill)) return active->HeroOwner();
    return nullptr;
}

// Drops the owner's name from the front of the skill's name. With the owner key "Nova", "Nova Fire
// Rain" becomes "Fire Rain", while "Fire Rain" stays as it is. A name equal to the owner key
// leaves an empty string.
std::string UIHeroSkillCard::BuildDisplayName(const DB_ViewSkills* _skill) {
    if (!_skill || _skill->name().empty()) return std::string();
    const std::string& name = _skill->name();
    const DB_Hero* owner = GetOwner(_skill);
    if (owner && !owner->DisplayNameKey().empty() && name.rfind(owner->DisplayNameKey(), 0) == 0)
        return std::string(engine::Trim(std::string_view(name).substr(owner->DisplayNameKey().size())));
    return name;
}

void UIHeroSkillCard::Setup(DB_ViewSkills* _skill, bool _locked) {
    if (!_skill) {
        gameObject()->SetActive(false);
        return;
    }
    // A pooled card may have been hidden by an earlier refresh, so it is switched on again here.
    gameObject()->SetActive(true);
    if (DB_SkillRarity* rarity = GetRarity(_skill); rarity && imgFrame) imgFrame->SetColor(rarity->Color());
    if (imgIcon) {
        imgIcon->SetSprite(GetIcon(_skill));
        // The image is disabled when there is no icon, so no blank picture is drawn.
        imgIcon->SetEnabled(GetIcon(_skill) != nullptr);
    }
    if (txtName) txtName->SetText(BuildDisplayName(_skill));
    SetShown(lockedOverlay, _locked);
}

void UIHeroSkillCard::SetupPerma(DB_HeroPermaSkill* _perma, bool _locked) {
    if (!_perma) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    // The frame colour shows the lock state here, where Setup uses the skill's rarity.
    if (imgFrame) imgFrame->SetColor(_locked ? kPermaLocked : kPermaUnlocked);
    if (imgIcon) {
        imgIcon->SetSprite(_perma->Icon());
        imgIcon->SetEnabled(_perma->Icon() != nullptr);
    }
    // The name label shows the perma skill's description key.
    if (txtName) txtName->SetText(_perma->DescriptionKey());
    SetShown(lockedOverlay, _locked);
}

// Popup.

void UIHeroSkillsPopup::Awake() {
    WireClick(btnClose, closeId, [this] { Close(); });
    WireClick(btnSkillsTab, skillsTabId, [this] { ShowSkillsTab(); });
    WireClick(btnPermaTab, permaTabId, [this] { ShowPermaTab(); });
}

// The click callbacks capture this popup, so their subscriptions are released with it.
void UIHeroSkillsPopup::OnDestroy() {
    closeId.Reset();
    skillsTabId.Reset();
    permaTabId.Reset();
}

// The tab and the hero are set before Refresh reads them. A null hero hides the popup, and Refresh
// then returns at once.
void UIHeroSkillsPopup::Open(DB_Hero* _hero) {
    showingPermaSkills = false;
    boundHero = _hero;
    SetShown(root, _hero != nullptr);
    Refresh();
}

void UIHeroSkillsPopup::Close() {
    // With no hero bound, a later Refresh does nothing. The spawned cards are kept for the next
    // opening.
    boundHero = nullptr;
    SetShown(root, false);
}

void UIHeroSkillsPopup::ShowSkillsTab() {
    showingPermaSkills = false;
    Refresh();
}

void UIHeroSkillsPopup::ShowPermaTab() {
    showingPermaSkills = true;
    Refresh();
}

// Grows the pool and does not shrink it. Without a container or a factory it stays as it is, which
// is why Refresh checks the pool size as well as the list size.
void UIHeroSkillsPopup::EnsureCards(int _count) {
    if (!cardContainer || !cardPrefab) return;
    while (static_cast<int>(spawnedCards.size()) < _count) spawnedCards.push_back(cardPrefab(cardContainer));
}

void UIHeroSkillsPopup::Refresh() {
    if (!boundHero) return;
    HeroManager* heroes = HeroManager::GetOrCreate();
    if (imgPortrait) {
        // The card sprite stands in when the hero has no portrait.
        const engine::Sprite* sprite = boundHero->Portrait() ? boundHero->Portrait() : boundHero->CardSprite();
        imgPortrait->SetSprite(sprite);
        imgPortrait->SetEnabled(sprite != nullptr);
    }
    if (txtHeroName) txtHeroName->SetText(boundHero->DisplayNameKey());
    if (txtLevel)
        txtLevel->SetText(heroes->IsUnlocked(boundHero) ? "Level " + std::to_string(heroes->GetHeroLevel(boundHero))
                                                        : "Locked");
    if (txtSectionTitle) txtSectionTitle->SetText(showingPermaSkills ? "Perma Skills:" : "Your Heros Unique Skills:");
    SetShown(skillsTabSelected, !showingPermaSkills);
    SetShown(permaTabSelected, showingPermaSkills);

    // Counts the cards filled by the current tab. With five cards spawned and three skills it ends
    // at 3, and the last loop hides cards 3 and 4, which would otherwise still show the previous
    // tab or hero.
    std::size_t used = 0;
    if (showingPermaSkills) {
        const std::vector<DB_HeroPermaSkill*> list = heroes->GetPermaSkills(boundHero);
        EnsureCards(static_cast<int>(list.size()));
        for (; used < list.size() && used < spawnedCards.size(); ++used)
            if (spawnedCards[used])
                spawnedCards[used]->SetupPerma(list[used], !heroes->IsPermaSkillUnlocked(list[used]));
    } else {
        // Cards on this tab are shown without the lock overlay, even for a hero that is still
        // locked.
        const std::vector<DB_ViewSkills*> list = heroes->GetHeroSkills(boundHero);
        EnsureCards(static_cast<int>(list.size()));
        for (; used < list.size() && used < spawnedCards.size(); ++used)
            if (spawnedCards[used]) spawnedCards[used]->Setup(list[used], false);
    }
    for (std::size_t i = used; i < spawnedCards.size(); ++i)
        if (spawnedCards[i]) spawnedCards[i]->gameObject()->SetActive(false);
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero
