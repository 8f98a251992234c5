// The hero page's repeated pieces: a roster card, a hero slot and an upgrade-node line. Each
// draws one hero manager state and reports its taps; the page decides what they do.
#pragma once
#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

// Declares three widgets that hold no game state of their own, plus the small helpers they share
// with the hero page. The card and the slot hand themselves to a stored handler when tapped, so
// the receiver can ask them for their hero or slot index; the node row takes no taps. Card and row
// are filled through Setup with what the caller passes in, while the slot finds its hero itself,
// by index, on Refresh.
class DB_Currency;
class DB_Hero;
class DB_HeroUpgradeNode;

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero {

using HeroButton = Vexa::UI::Core::Components::Button::UIButton;

// Replaces the handler wired earlier under id with this one: wiring twice never doubles it.
void WireClick(HeroButton* _button, engine::ScopedSubscription& _id, std::function<void()> _handler);
// Both overloads ignore null, so optional parts can be passed in unchecked.
void SetShown(engine::GameObject* _object, bool _shown);
void SetShown(engine::Text* _text, bool _shown);

class UIHeroCardFrame final : public engine::Behaviour {
public:
    using ClickHandler = std::function<void(UIHeroCardFrame*)>;

    // Null before the first Setup and after Setup(nullptr); taps are not reported in that state.
    DB_Hero* BoundHero() const { return boundHero; }
    void Setup(DB_Hero* _hero, ClickHandler _clickHandler);
    static std::int64_t GetBalance(DB_Currency* _currency);

    engine::Image* imgCardBackground = nullptr;
    engine::Image* imgPortrait = nullptr;
    engine::Image* imgNameBackground = nullptr;
    engine::Text* txtName = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::GameObject* equippedBadge = nullptr;
    engine::GameObject* unlockingLabel = nullptr;
    engine::GameObject* bottomBar = nullptr;
    engine::Image* barFill = nullptr;
    engine::Image* imgBarIcon = nullptr;
    engine::Text* txtBarLabel = nullptr;
    HeroButton* clickButton = nullptr;
    const engine::Sprite* cardBackgroundOwned = nullptr;
    const engine::Sprite* cardBackgroundLocked = nullptr;
    glm::vec4 nameBackgroundOwned{0.35f, 0.82f, 0.16f, 1.f};
    glm::vec4 nameBackgroundLocked{0.55f, 0.58f, 0.62f, 1.f};
    // An image colour multiplies the sprite, so this grey darkens the portrait where white would
    // leave it unchanged.
    glm::vec4 lockedPortraitTint{0.45f, 0.45f, 0.5f, 1.f};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    DB_Hero* boundHero = nullptr;
    ClickHandler clickHandler;
    engine::ScopedSubscription clickId;
};

class UIHeroSlotWidget final : public engine::Behaviour {
public:
    using ClickHandler = std::function<void(UIHeroSlotWidget*)>;

    int SlotIndex() const { return slotIndex; }
    void SetClickHandler(ClickHandler _handler) { clickHandler = std::move(_handler); }
    void Refresh();

    // Chooses which of the hero manager's slots is drawn and reported on a tap. Widgets with the
    // same number show the same hero, so each needs its own.
    int slotIndex = 0;
    engine::Image* imgPortrait = nullptr;
    engine::Text* txtState = nullptr;
    engine::Text* txtHeroName = nullptr;
    engine::GameObject* lockedGroup = nullptr;
    HeroButton* clickButton = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ClickHandler clickHandler;
    engine::ScopedSubscription clickId;
};

class UIHeroNodeRow final : public engine::Behaviour {
public:
    // A null node hides the row. The caller works out both flags, and the locked badge appears
    // only when neither is set.
    void Setup(DB_HeroUpgradeNode* _node, bool _completed, bool _isNext);
    static std::string BuildDescription(const DB_HeroUpgradeNode* _node);

    engine::Image* imgIcon = nullptr;
    engine::Text* txtDescription = nullptr;
    engine::GameObject* lockedBadge = nullptr;
    engine::GameObject* activeBadge = nullptr;
    engine::GameObject* levelBadge = nullptr;
    engine::Text* txtLevelBadge = nullptr;
    glm::vec4 completedColor{0.3f, 0.72f, 0.35f, 1.f};
    glm::vec4 nextColor{0.35f, 0.62f, 0.95f, 1.f};
    glm::vec4 lockedColor{0.26f, 0.3f, 0.38f, 1.f};
};

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero
