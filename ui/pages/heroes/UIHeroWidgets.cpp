/*
 * Draws hero manager state into roster cards, slots and node rows, and passes taps on to a handler
 * supplied from outside. Data flows one way: Setup or Refresh reads the current state and writes
 * texts, sprites, colours and active flags, so drawing again is how a widget catches up with a
 * change. Cards and slots wire their button in Awake, and the wired lambda looks up the stored
 * handler only when a tap arrives. Widget pointers are tested before use, so a layout may leave
 * pieces out.
 */
#include "ui/pages/heroes/UIHeroWidgets.h"

#include <algorithm>

#include "core/LongExtensions.h"
#include "core/NetFormat.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/skills/DB_Hero.h"
#include "data/skills/DB_HeroUpgradeNode.h"
#include "game/boot/WalletManager.h"
#include "game/meta/heroes/HeroManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero {

using Vexa::Core::Utilities::LongExtensions;
using Vexa::Game::Managers::HeroManager;

namespace {

constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// The image shows the sprite, and only with one.
void SetSpriteShown(engine::Image* image, const engine::Sprite* sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    image->SetEnabled(sprite != nullptr);
}

// The slot prefers the portrait, the roster card prefers the card sprite. Each falls back to the
// other, and the result is null when the hero has neither.
const engine::Sprite* PortraitOrCard(const DB_Hero* hero) {
    return hero->Portrait() ? hero->Portrait() : hero->CardSprite();
}
const engine::Sprite* CardOrPortrait(const DB_Hero* hero) {
    return hero->CardSprite() ? hero->CardSprite() : hero->Portrait();
}

}  // namespace

void WireClick(HeroButton* _button, engine::ScopedSubscription& _id, std::function<void()> _handler) {
    // Without a button, whatever is already held under _id stays as it was.
    if (!_button) return;
    _id = _button->ClickedEvent().SubscribeScoped(std::move(_handler));
}

void SetShown(engine::GameObject* _object, bool _shown) {
    if (_object) _object->SetActive(_shown);
}

void SetShown(engine::Text* _text, bool _shown) {
    // Switches the object that carries the text, so anything placed under it goes with it.
    if (_text) _text->gameObject()->SetActive(_shown);
}

// Card.

void UIHeroCardFrame::Awake() {
    // A button assigned beforehand wins; otherwise the one on this same object is used, if there
    // is one.
    if (!clickButton) clickButton = gameObject()->GetComponent<HeroButton>();
    WireClick(clickButton, clickId, [this] {
        // Both members are read at tap time, so Setup can bind another hero without wiring the
        // button again.
        if (boundHero && clickHandler) clickHandler(this);
    });
}

// The lambda holds a raw this, so the subscription has to end before the card is gone.
void UIHeroCardFrame::OnDestroy() { clickId.Reset(); }

std::int64_t UIHeroCardFrame::GetBalance(DB_Currency* _currency) {
    Vexa::Game::Managers::WalletManager* wallet = Vexa::Game::Managers::WalletManager::Instance();
    // A missing wallet, currency or balance record reads as 0, so the caller needs no checks of
    // its own.
    DB_CurrencyBalance* balance = wallet && _currency ? wallet->GetBalance(_currency) : nullptr;
    return balance ? balance->Amount() : 0;
}

void UIHeroCardFrame::Setup(DB_Hero* _hero, ClickHandler _clickHandler) {
    // Stored before the null test, so Setup(nullptr) also clears the previous hero instead of just
    // hiding the card.
    boundHero = _hero;
    clickHandler = std::move(_clickHandler);
    if (!_hero) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    HeroManager* heroes = HeroManager::GetOrCreate();
    const bool owned = heroes->IsUnlocked(_hero);
    // Splits the cards that are not owned in two: those whose predecessor is unlocked show unlock
    // progress, the others name the hero that has to come first.
    const bool unlocking = !owned && heroes->IsPreviousHeroUnlocked(_hero);

    if (imgCardBackground) {
        const engine::Sprite* background = owned ? cardBackgroundOwned : cardBackgroundLocked;
        // With no sprite set for this state, the image keeps the one it has.
        if (background) imgCardBackground->SetSprite(background);
    }
    if (imgNameBackground) imgNameBackground->SetColor(owned ? nameBackgroundOwned : nameBackgroundLocked);
    SetSpriteShown(imgPortrait, CardOrPortrait(_hero));
    if (imgPortrait) imgPortrait->SetColor(owned ? kWhite : lockedPortraitTint);
    SetText(txtName, _hero->DisplayNameKey());
    SetText(txtLevel, std::to_string(heroes->GetHeroLevel(_hero)));

    SetShown(bottomBar, true);
    std::int64_t current = 0, required = 0;
    const engine::Sprite* icon = nullptr;
    std::string label;
    if (owned) {
        DB_HeroUpgradeNode* next = heroes->GetNextNode(_hero);
        // No next node leaves required at 0, which gives the label MAX and, further down, an empty
        // and therefore hidden bar.
        required = next ? next->CostUpgradeCurrency() : 0;
        current = GetBalance(DB_Currency::E_HeroUpgrade());
        if (DB_Currency::E_HeroUpgrade()) icon = DB_Currency::E_HeroUpgrade()->DefaultIcon();
        label =
            next ? LongExtensions::GetPrettyValue(current) + " / " + LongExtensions::GetPrettyValue(required) : "MAX";
    } else if (unlocking) {
        heroes->GetUnlockCurrencyProgress(_hero, current, required);
        if (DB_Currency::E_HeroUnlock()) icon = DB_Currency::E_HeroUnlock()->DefaultIcon();
        label = LongExtensions::GetPrettyValue(current) + " / " + LongExtensions::GetPrettyValue(required);
    } else {
        // A hero with order 3 looks up order 2 and names it here. If the lookup returns nothing
        // the label is empty. The two amounts stay 0 in this branch, so no fill is drawn.
        DB_Hero* previous = heroes->GetHeroByOrder(_hero->OrderIndex() - 1);
        label = previous ? "Unlock " + previous->DisplayNameKey() + " First" : std::string();
    }
    SetText(txtBarLabel, label);
    if (imgBarIcon) {
        imgBarIcon->SetSprite(icon);
        imgBarIcon->gameObject()->SetActive(icon != nullptr);
    }
    // Testing required first avoids a division by zero. 30 of 120 gives 0.25; 150 of 120 gives
    // 1.25, which is clamped to 1.
    const float fill =
        required > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(required), 0.f, 1.f) : 0.f;
    if (barFill) {
        // The fill amount only shows on an image of the Filled type, so type and direction are set
        // here and do not depend on the layout.
        barFill->SetType(engine::Image::Type::Filled);
        barFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
        barFill->SetFillAmount(fill);
        barFill->gameObject()->SetActive(fill > 0.f);
    }
    SetShown(unlockingLabel, unlocking);
    SetShown(equippedBadge, owned && heroes->IsEquipped(_hero));
}

// Slot.

void UIHeroSlotWidget::Awake() {
    if (!clickButton) clickButton = gameObject()->GetComponent<HeroButton>();
    WireClick(clickButton, clickId, [this] {
        if (clickHandler) clickHandler(this);
    });
}

void UIHeroSlotWidget::OnDestroy() { clickId.Reset(); }

void UIHeroSlotWidget::Refresh() {
    HeroManager* heroes = HeroManager::GetOrCreate();
    const bool unlocked = heroes->IsSlotUnlocked(slotIndex);
    // A locked slot counts as holding nobody, so its portrait is disabled and its state and name
    // texts come out blank.
    DB_Hero* hero = unlocked ? heroes->GetEquippedHero(slotIndex) : nullptr;
    SetShown(lockedGroup, !unlocked);
    SetSpriteShown(imgPortrait, hero ? PortraitOrCard(hero) : nullptr);
    SetText(txtState, hero ? "Equipped" : (unlocked ? "Empty" : ""));
    SetText(txtHeroName, hero ? hero->DisplayNameKey() : std::string());
}

// Node row.

std::string UIHeroNodeRow::BuildDescription(const DB_HeroUpgradeNode* _node) {
    if (!_node) return std::string();
    const double value = _node->Value();
    switch (_node->EffectType()) {
        // The format keeps at most two decimals and drops trailing zeros: 12.5 reads "Increase
        // Damage by 12.5%" and 10 reads "Increase Damage by 10%".
        case eHeroNodeEffectType::Damage: return Vexa::Core::NetFormat::Format("Increase Damage by {0:0.##}%", {value});
        case eHeroNodeEffectType::CritDamage:
            return Vexa::Core::NetFormat::Format("Increase Crit Damage by {0:0.##}%", {value});
        case eHeroNodeEffectType::FireRate:
            return Vexa::Core::NetFormat::Format("Increase Fire Rate by {0:0.##}%", {value});
        // The one effect shown as a plain amount to subtract, without a percent sign.
        case eHeroNodeEffectType::CraftCountReduction:
            return Vexa::Core::NetFormat::Format("Needed Craft Count -{0:0.##}", {value});
    }
    // Reached for an effect type without a case above; the row then shows an empty description.
    return std::string();
}

void UIHeroNodeRow::Setup(DB_HeroUpgradeNode* _node, bool _completed, bool _isNext) {
    if (!_node) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    SetText(txtDescription, BuildDescription(_node));
    if (imgIcon) {
        imgIcon->SetSprite(_node->Icon());
        // Completed outranks next, and a node that is neither gets the locked colour.
        imgIcon->SetColor(_completed ? completedColor : (_isNext ? nextColor : lockedColor));
    }
    SetShown(lockedBadge, !_completed && !_isNext);
    SetShown(activeBadge, _completed);
    SetShown(levelBadge, _node->GrantsLevel() > 0);
    if (_node->GrantsLevel() > 0) SetText(txtLevelBadge, "Level " + std::to_string(_node->GrantsLevel()));
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero
