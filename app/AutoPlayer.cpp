#include "app/AutoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "app/AutoPlayerTutorial.h"
#include "app/UiTree.h"
#include "shop/ui/UIScreenInAppMessages.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "game/boot/GameManager.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace vexa::app {
namespace {

using Vexa::Game::Managers::GameManager;

// A screen's show animation runs before its buttons take presses; wait that long between taps.
constexpr int kFramesBetweenPresses = 30;
// Looking for the buttons walks the active canvases: a few looks a second are enough, fewer
// while a run goes on.
constexpr int kFramesBetweenLooks = 10;
// Looks that found nothing to press space out up to this, until the next press.
constexpr int kMostFramesBetweenIdleLooks = 60;
constexpr int kFramesBetweenLooksInRun = 30;
// Play answered by a popup that is then closed (out of Energy): look again this much later, as a
// person who waits for the Energy to come back.
constexpr int kFramesToWaitAfterRefusedPlay = 60 * 30;
// Drags a visit to bring one button of a scroll view into view, at most.
constexpr int kMostDragsIntoView = 6;

bool Matches(const char* rule, const std::string& name) {
    const std::string pattern(rule);
    if (!pattern.empty() && (pattern.back() == '_' || pattern.back() == '*')) {
        const std::string_view head(pattern.data(), pattern.size() - (pattern.back() == '*' ? 1 : 0));
        return name.rfind(head, 0) == 0 && name.size() > head.size();
    }
    return name == pattern;
}

bool IsPageReturn(const std::string& name) { return name == "ButtonPageStages" || name == "TabStages"; }

std::string ParentName(const engine::GameObject* go) {
    const engine::Transform* up = go->transform()->parent();
    return up != nullptr ? up->gameObject()->name() : std::string();
}

// "a/b" at the start of text: a and b, false when it does not read so.
bool Fraction(const std::string& text, long& a, long& b) {
    const auto slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) return false;
    char* end = nullptr;
    a = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + slash) return false;
    b = std::strtol(text.c_str() + slash + 1, &end, 10);
    return end != text.c_str() + slash + 1;
}

// A chest's purchase footer priced in keys reads "<opens>/<keys held>"; in diamonds, a number.
bool PricedInKeys(const engine::GameObject* go) { return UiTree::ShownText(go).find('/') != std::string::npos; }

// The prestige popup's levels played since the last prestige reached the interval ("15/15").
bool PrestigeDue(const engine::GameObject* go) {
    const engine::Transform* panel = go->transform()->parent();
    const engine::Transform* progress = panel != nullptr ? panel->Find("LevelsProgress") : nullptr;
    long played = 0, interval = 0;
    return progress != nullptr && Fraction(UiTree::ShownText(progress->gameObject()), played, interval) &&
           interval > 0 && played >= interval;
}

// The stages page's prestige button: its levels since the last prestige reached the interval.
bool PrestigeButtonDue(const engine::GameObject* go) {
    const engine::Transform* played = go->transform()->Find("Unlocked/LevelProgress");
    const engine::Transform* interval = go->transform()->Find("Unlocked/LevelInterval");
    if (played == nullptr || interval == nullptr || !played->gameObject()->activeInHierarchy()) return false;
    const long a = std::strtol(UiTree::ShownText(played->gameObject()).c_str(), nullptr, 10);
    const long b = std::strtol(UiTree::ShownText(interval->gameObject()).c_str(), nullptr, 10);
    return b > 0 && a >= b;
}

bool ChildShown(const engine::GameObject* go, std::string_view child) {
    const engine::Transform* t = go->transform()->Find(child);
    return t != nullptr && t->gameObject()->activeInHierarchy();
}

// The stages page's prestige button with its dot: a prestige stat the balance pays for.
bool PrestigeStatAffordable(const engine::GameObject* go) { return ChildShown(go, "Dot"); }

// Worth opening the prestige popup: a prestige is due or a stat can be bought.
bool PrestigeButtonWanted(const engine::GameObject* go) { return PrestigeButtonDue(go) || PrestigeStatAffordable(go); }

// A prestige stat row whose buy control shows its enabled look: unlocked, not maxed, paid for.
bool PrestigeStatBuyable(const engine::GameObject* go) { return ChildShown(go, "Unlocked/Enabled"); }

// The giant hunt's victory screen: its Continue ends a won hunt.
bool OnHuntVictory(const engine::GameObject* go) { return UiTree::ScreenOf(go) == "UIScreenEventSuccess"; }

// The giant hunt's defeat screen: closing it ends the lost hunt.
bool OnHuntDefeat(const engine::GameObject* go) { return UiTree::ScreenOf(go) == "UIScreenEventFail"; }

// The era-complete screen: its Continue takes the squad into the next era.
bool OnEraComplete(const engine::GameObject* go) { return UiTree::ScreenOf(go) == "UIScreenEraComplete"; }

// A set row's piece worth wearing: one that fills a slot where the squad wears nothing yet
// ("Slot_3" fills "EquippedSlot_3", whose frame shows its empty overlay until it holds a piece),
// or one not worn yet from the set the player gathers: the open row holding the most pieces (the
// first of equals), so its bonus comes once enough of them are worn.
bool WorthWearing(const engine::GameObject* go) {
    const std::string& name = go->name();
    const auto underscore = name.rfind('_');
    if (underscore == std::string::npos || ChildShown(go, "EmptyOverlay")) return false;
    const UiTree::Lookup equipped =
        UiTree::Find("EquippedSlot" + name.substr(underscore) + "/Frame/EmptyOverlay", false);
    if (equipped.object != nullptr) return true;
    const engine::Transform* row = go->transform()->parent();
    const engine::Transform* rows = row != nullptr ? row->parent() : nullptr;
    if (rows == nullptr || ChildShown(go, "EquippedSign")) return false;
    auto held = [](const engine::Transform* setRow) {
        if (!setRow->gameObject()->activeInHierarchy() || ChildShown(setRow->gameObject(), "LockPanel")) return 0;
        int pieces = 0;
        for (int i = 0; i < setRow->childCount(); ++i) {
            const engine::GameObject* slot = setRow->GetChild(i)->gameObject();
            if (slot->name().rfind("Slot_", 0) == 0 && !ChildShown(slot, "EmptyOverlay")) ++pieces;
        }
        return pieces;
    };
    const engine::Transform* gathered = nullptr;
    int most = 0;
    for (int i = 0; i < rows->childCount(); ++i)
        if (const int pieces = held(rows->GetChild(i)); pieces > most) {
            most = pieces;
            gathered = rows->GetChild(i);
        }
    return gathered == row;
}

// A reward row's free side marks a reward that can be taken now: the funds' with "Claimable" on
// the button, the passes' with "Ready" beside it.
bool MarkedClaimable(const engine::GameObject* go) {
    if (ChildShown(go, "Claimable")) return true;
    const engine::Transform* up = go->transform()->parent();
    return up != nullptr && ChildShown(up->gameObject(), "Ready");
}

// The complete screen's Claim x2 while an ad pays for it: in the paid phase its price shows, and
// the headless player keeps its Diamonds.
bool DoubleForAnAd(const engine::GameObject* go) { return !ChildShown(go, "Price"); }

// A shop card whose price reads FREE, or that shows its free area instead of a price.
bool PricedFree(const engine::GameObject* go) {
    const engine::Transform* price = go->transform()->Find("Price");
    if (price != nullptr && price->gameObject()->activeInHierarchy() &&
        UiTree::ShownText(price->gameObject()) == "FREE")
        return true;
    const engine::Transform* free = go->transform()->Find("Free");
    return free != nullptr && free->gameObject()->activeInHierarchy();
}

// What a counted press says on its line.
const char* LineFor(const std::string& counts) {
    static const std::map<std::string, const char*> lines = {
        {"chests", "chest opened"},
        {"offers", "free offer claimed"},
        {"gear", "gear equipped"},
        {"gearMerges", "gear merged"},
        {"heroes", "hero unlocked"},
        {"heroEquips", "hero equipped"},
        {"heroLevels", "hero upgraded"},
        {"prestiges", "prestiged"},
        {"claims", "reward claimed"},
        {"blessings", "blessing activated"},
        {"hunts", "giant hunt entered"},
        {"huntWins", "giant hunt won"},
        {"huntLosses", "giant hunt lost"},
        {"eras", "era completed"},
        {"prestigeStats", "prestige stat bought"},
        {"doubles", "reward doubled for an ad"},
    };
    const auto it = lines.find(counts);
    return it != lines.end() ? it->second : nullptr;
}

// The currency a price icon shows, by its sprite's name ("currency_diamond": "diamond"); empty
// without one.
std::string CurrencyShown(const engine::Transform* icon) {
    if (icon == nullptr) return {};
    const auto* image = icon->gameObject()->GetComponent<engine::Image>();
    if (image == nullptr || image->sprite() == nullptr) return {};
    std::string currency = image->sprite()->name;
    const auto cut = currency.rfind("currency_");
    return cut != std::string::npos ? currency.substr(cut + 9) : currency;
}

// The balance of the currency a price icon shows, -1 when none matches.
long long BalanceShown(const std::string& currency) {
    long long amount = -1;
    DB_CurrencyBalance::ForEachEntity([&](DB_CurrencyBalance* balance) {
        const DB_Currency* c = balance->Currency();
        std::string name = c != nullptr ? c->name() : std::string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        if (name == currency) amount = balance->Amount();
    });
    return amount;
}

// What a press buys for Diamonds, when it does: an era upgrade row that its price is paid for
// ("ButtonUpgrade_FireRate" with its enabled look: "era upgrade FireRate"), or the stages page's
// paid bonus claims with their price shown and paid for by the balance ("game speed bonus",
// "weapon bonus"). Empty for any other press.
std::string BoughtWith(const engine::GameObject* go, const std::string& name) {
    static const std::string head = "ButtonUpgrade_";
    if (name.rfind(head, 0) == 0)
        return ChildShown(go, "Container/Unlocked/LookEnabled") ? "era upgrade " + name.substr(head.size())
                                                                : std::string();
    const char* what = name == "ButtonGameSpeed"     ? "game speed bonus"
                       : name == "ButtonWeaponBonus" ? "weapon bonus"
                                                     : nullptr;
    if (what == nullptr || !ChildShown(go, "Container/Icons/GoldPrice/Price")) return {};
    const engine::Transform* price = go->transform()->Find("Container/Icons/GoldPrice/Price");
    // Short of it, the press opens the shop page instead.
    const long long cost = std::atoll(UiTree::ShownText(price->gameObject()).c_str());
    return BalanceShown(CurrencyShown(go->transform()->Find("Container/Icons/Rewarded"))) >= cost ? what
                                                                                                  : std::string();
}

enum Errand { kShop = 0, kGear = 1, kHeroes = 2 };

// A rule's name and parent, told apart by the rules' own texts (a copy of a rule keeps them).
struct Pattern {
    const char* name;
    const char* parent;
};

const std::vector<Pattern>& Patterns() {
    static const std::vector<Pattern> patterns = [] {
        std::vector<Pattern> found;
        for (const AutoPlayer::Rule& rule : AutoPlayer::Rules())
            if (std::none_of(found.begin(), found.end(),
                             [&](const Pattern& p) { return p.name == rule.name && p.parent == rule.parent; }))
                found.push_back({rule.name, rule.parent});
        return found;
    }();
    return patterns;
}

// The rule's place among Patterns(); -1 for a rule made elsewhere.
int PatternOf(const AutoPlayer::Rule& rule) {
    const std::vector<Pattern>& patterns = Patterns();
    for (std::size_t i = 0; i < patterns.size(); ++i)
        if (patterns[i].name == rule.name && patterns[i].parent == rule.parent) return int(i);
    return -1;
}

}  // namespace

const std::bitset<AutoPlayer::kMostPatterns>& AutoPlayer::FitsOf(const engine::GameObject* go) {
    auto [it, added] = _fits.try_emplace(go);
    if (added) {
        // The fits read the name and the parent's name alone: kept by them for the objects to come.
        const std::string parent = ParentName(go);
        std::string key = go->name();
        key.push_back('\0');
        key += parent;
        auto [named, fresh] = _fitsByName.try_emplace(std::move(key));
        if (fresh) {
            const std::vector<Pattern>& patterns = Patterns();
            for (std::size_t i = 0; i < patterns.size() && i < kMostPatterns; ++i)
                named->second[i] = Matches(patterns[i].name, go->name()) &&
                                   (patterns[i].parent == nullptr || parent == patterns[i].parent);
        }
        it->second = named->second;
    }
    return it->second;
}

const std::vector<AutoPlayer::Rule>& AutoPlayer::Rules() {
    static const std::vector<Rule> rules = {
        {"ButtonPrestigeConfirm", 1, false, nullptr, nullptr, nullptr, "prestiges"},
        // The prestige stats the balance pays for, before the prestige itself.
        {"ButtonPrestigeStat_", 20, false, nullptr, nullptr, PrestigeStatBuyable, "prestigeStats"},
        {"ButtonDoPrestige", 1, false, nullptr, nullptr, PrestigeDue},
        {"ButtonGameSpeed", 1, false},
        {"ButtonWeaponBonus", 1, false},
        // What the funds, the passes and the blessings give for free.
        {"ButtonClaimFree", 10, false, nullptr, nullptr, MarkedClaimable, "claims"},
        {"ButtonFreeClaim", 10, false, nullptr, nullptr, MarkedClaimable, "claims"},
        {"ButtonFree", 3, false, "Paid", nullptr, nullptr, "blessings"},
        {"TabRaid", 1, false},
        {"TabPrestige", 1, false},
        {"ButtonAnvil", 12, false},
        {"ButtonIncremental_", 6, false},
        {"ButtonEraUpgrade", 1, false},
        // The era upgrades' popup: each row's stat, as far as its price (Diamonds) goes.
        {"ButtonUpgrade_", 4, false},
        // Again after a tier-up, which closes the popup between two purchases.
        {"ButtonPrestige", 6, false, nullptr, nullptr, PrestigeButtonWanted},
        // The shop: the free chest opens and those the keys held pay, the free offers.
        {"Button", 5, false, "FreeButton", nullptr, nullptr, "chests", kShop},
        {"Button", 10, false, "PurchaseButton", nullptr, PricedInKeys, "chests", kShop},
        {"shop_item_button_*", 3, false, nullptr, nullptr, PricedFree, "offers", kShop},
        {"shop_energy_pack_button_*", 1, false, nullptr, nullptr, PricedFree, "offers", kShop},
        // The gear page: quick merges, then a piece for every empty slot and the gathered set's.
        {"Merge_Button", 1, false, nullptr, nullptr, nullptr, nullptr, kGear},
        {"QuickMerge", 3, false, nullptr, nullptr, nullptr, "gearMerges", kGear},
        {"ButtonEquip", 6, false, nullptr, "EQUIP", nullptr, "gear", kGear},
        {"Slot_*", 1, false, nullptr, nullptr, WorthWearing, nullptr, kGear},
        // The hero page: unlock what can be paid, equip it, upgrade; every hero's card in turn.
        {"ButtonHeroAction", 1, false, nullptr, "Unlock", nullptr, "heroes", kHeroes},
        {"ButtonHeroEquip", 1, false, nullptr, "Equip", nullptr, "heroEquips", kHeroes},
        {"ButtonHeroAction", 5, false, nullptr, "Upgrade", nullptr, "heroLevels", kHeroes},
        {"HeroCard*", 1, false, nullptr, nullptr, nullptr, nullptr, kHeroes},
        // Whatever popup or panel stands in front; the hunt's defeat screen is a hunt lost.
        {"ButtonClose", 0, false, nullptr, nullptr, OnHuntDefeat, "huntLosses"},
        {"ButtonClose", 0, false},
        {"CloseButton", 0, false, "BottomPart"},
        // The chest reveal, one reward a press, until the summary with its close button.
        {"ButtonNext", 0, false},
        // The stages page's live features, once a visit.
        {"ButtonFunds", 1, false},
        {"ButtonBlessings", 1, false},
        {"ButtonTarvexPass", 1, false},
        {"ButtonEventPass", 1, false},
        {"TabShop", 1, false, nullptr, nullptr, nullptr, nullptr, kShop, true},
        {"ButtonPageGear", 1, false, nullptr, nullptr, nullptr, nullptr, kGear, true},
        {"ButtonPageHero", 1, false, nullptr, nullptr, nullptr, nullptr, kHeroes, true},
        {"ButtonPlay", 0, true},
        {"ButtonWatchAd", 1, false, nullptr, nullptr, DoubleForAnAd, "doubles"},
        {"ButtonNoThanks", 0, true},
        {"ButtonContinue", 0, true, nullptr, nullptr, OnHuntVictory, "huntWins"},
        {"ButtonContinue", 0, true, nullptr, nullptr, OnEraComplete, "eras"},
        {"ButtonContinue", 0, true},
        {"ButtonRetry", 0, true},
        // Another page of the main screen in front: back to the stages page, where Play is (once a
        // visit, and once more after each press that may have sent the player away).
        {"ButtonPageStages", 1, false},
        {"TabStages", 1, false},
    };
    return rules;
}

void AutoPlayer::SettlePressedClaim() {
    if (!_claimPending) return;
    _claimPending = false;
    const engine::GameObject* go = _pressedClaim.get();
    _pressedClaim = nullptr;
    if (go != nullptr && go->activeInHierarchy() && MarkedClaimable(go)) return;  // it paid nothing
    ++_counts["claims"];
    Say(LineFor("claims"));
}

int AutoPlayer::PressesOf(const std::string& prefix) const {
    int n = 0;
    for (const std::string& name : _presses) n += name.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

int AutoPlayer::Count(const std::string& what) const {
    const auto it = _counts.find(what);
    return it != _counts.end() ? it->second : 0;
}

void AutoPlayer::Say(const std::string& line) {
    if (_print) _print(line);
}

void AutoPlayer::SayDiamondsSpent(long long amount) {
    const std::string diamonds = std::to_string(amount) + " diamond";
    if (_spendFor == "era change") Say("era change took " + diamonds);
    else if (!_spendFor.empty()) Say(_spendFor + " bought for " + diamonds);
    else Say(diamonds + " spent after " + (_presses.empty() ? std::string("no press") : _presses.back()));
    _spendFor.clear();
}

void AutoPlayer::Press(engine::GameObject* go, const std::string& name) {
    engine::Input::scripted().Tap(static_cast<const engine::RectTransform*>(go->transform()));
    _presses.push_back(name);
    _spendFor.clear();
    _framesWithoutPress = 0;
    _idleLooks = 0;
}

std::string AutoPlayer::Blocked() const {
    const GameManager* manager = GameManager::TryGetInstance();
    const bool inMenu = manager == nullptr || manager->GameState != GameManager::eGameState::Game;
    const std::string screen = UiTree::TopScreen();
    // On the menus Play moves the game on; else the first of the rules' buttons that is shown.
    std::string wanted = inMenu ? "ButtonPlay" : "";
    if (wanted.empty())
        for (const Rule& rule : Rules())
            if (rule.movesOn && UiTree::Find(rule.name, true).object != nullptr) {
                wanted = rule.name;
                break;
            }
    if (wanted.empty()) return "on " + screen + " no button it knows is shown";
    const UiTree::Lookup found = UiTree::Find(wanted, true);
    std::string why;
    if (found.object == nullptr) why = found.anyNamed ? "it is not shown" : "there is none";
    else if (!UiTree::IsInteractable(found.object)) why = "it is not interactable";
    else why = UiTree::PressProblem(found.object);
    if (why.empty()) why = "a press reaches it and nothing happens";
    return "on " + screen + " it wants " + wanted + ": " + why;
}

void AutoPlayer::Update() {
    const GameManager* manager = GameManager::TryGetInstance();
    const bool inRun = manager != nullptr && manager->GameState == GameManager::eGameState::Game;
    // A run's complete or fail screen counts as a menu: its buttons are the only way on.
    if (!inRun || !_levelRunning) ++_framesWithoutPress;
    if (_cooldownFrames > 0) {
        --_cooldownFrames;
        return;
    }
    // A look that presses nothing waits longer for the next one, up to a second; a press resets it.
    _idleLooks = std::min(_idleLooks + 1, 6);
    _cooldownFrames = inRun ? kFramesBetweenLooksInRun
                            : std::min(kMostFramesBetweenIdleLooks, kFramesBetweenLooks << (_idleLooks - 1));
    if (engine::EventSystem::current() == nullptr || engine::Input::scripted().queuedFrames() > 0) return;
    // The purchase overlay covers the screen while a purchase runs: a player waits for it to go.
    if (const auto* overlay = Vexa::Game::UI::Screens::InAppMessages::UIScreenInAppMessages::TryGetInstance();
        overlay != nullptr && overlay->IsVisible())
        return;
    SettlePressedClaim();

    // One walk of the canvases a look; the rules below only read what it found.
    std::vector<engine::GameObject*> shown = UiTree::Pressables();
    if (const std::uint64_t version = UiTree::PressablesVersion(); version != _fitsVersion) {
        _fits.clear();
        _fitsVersion = version;
    }
    if (PressForEvents(shown) || PressForChestAds(shown) || PressForLooks(shown)) return;
    // A showing tutorial step's button goes first.
    const std::vector<Rule> rules = AutoPlayerTutorial::PointedFirst(Rules(), shown);
    // The rules each shown button fits, looked up once a look rather than once a rule.
    std::vector<const std::bitset<kMostPatterns>*> fits;
    fits.reserve(shown.size());
    for (const engine::GameObject* go : shown) fits.push_back(&FitsOf(go));
    for (const Rule& rule : rules) {
        if (rule.errand >= 0 && !rule.opensErrand && rule.errand != _errand) continue;
        const int pattern = PatternOf(rule);
        for (std::size_t at = 0; at < shown.size(); ++at) {
            engine::GameObject* go = shown[at];
            const std::string& name = go->name();
            if (pattern >= 0 && std::size_t(pattern) < kMostPatterns) {
                if (!(*fits[at])[std::size_t(pattern)]) continue;
            } else if (!Matches(rule.name, name) || (rule.parent != nullptr && ParentName(go) != rule.parent)) {
                continue;
            }
            // One count a visit per button and, for a button whose text says what it does, per text.
            std::string key = rule.opensErrand ? "errand " + std::to_string(rule.errand)
                                               : (rule.parent != nullptr ? std::string(rule.parent) + "/" : "") + name;
            if (rule.shows != nullptr) key += std::string(" ") + rule.shows;
            if (rule.mostPerVisit > 0 && _thisVisit[key] >= rule.mostPerVisit) continue;
            if (rule.shows != nullptr && UiTree::ShownText(go) != rule.shows) continue;
            if (rule.ready != nullptr && !rule.ready(go)) continue;
            // Under a popup or off screen: a tap would not reach it. Down a scroll view it is
            // dragged into view for the next look.
            if (!UiTree::PressProblem(go).empty()) {
                // A list that does not scroll that far keeps it out of reach: after a few drags a
                // visit the player leaves it, and the popup's close is the way on.
                int& drags = _thisVisit["drag " + std::to_string(go->GetInstanceID())];
                if (drags >= kMostDragsIntoView || !UiTree::DragIntoView(go)) continue;
                ++drags;
                _cooldownFrames = kFramesBetweenPresses;
                return;
            }
            const bool refusedPlay = name == "ButtonClose" && !_presses.empty() && _presses.back() == "ButtonPlay";
            const std::string closed = rule.counts == nullptr && (name == "ButtonClose" || name == "CloseButton")
                                           ? UiTree::ScreenOf(go)
                                           : std::string();
            const std::string spendFor =
                rule.counts != nullptr && std::string(rule.counts) == "eras" ? "era change" : BoughtWith(go, name);
            Press(go, rule.parent != nullptr ? std::string(rule.parent) + "/" + name : name);
            _spendFor = spendFor;
            if (!closed.empty()) Say("closed " + closed);
            if (rule.counts != nullptr && rule.ready == MarkedClaimable) {
                _pressedClaim = go;
                _claimPending = true;
            } else if (rule.counts != nullptr) {
                ++_counts[rule.counts];
                if (const char* line = LineFor(rule.counts)) Say(line);
            }
            if (refusedPlay) _thisVisit = _lastVisit;  // the game did not move on: the same visit
            if (rule.opensErrand) _errand = rule.errand;
            else if (rule.errand < 0 && (rule.movesOn || IsPageReturn(name))) _errand = -1;
            if (rule.movesOn) {
                _lastVisit = std::move(_thisVisit);
                _thisVisit.clear();
            } else {
                ++_thisVisit[key];
            }
            // Any other press may send the player to another page (a short balance opens the
            // shop page): going back to the stages page is allowed once more after it.
            if (!IsPageReturn(name))
                std::erase_if(_thisVisit, [](const auto& entry) { return IsPageReturn(entry.first); });
            _cooldownFrames = refusedPlay ? kFramesToWaitAfterRefusedPlay : kFramesBetweenPresses;
            return;
        }
    }
    // Nothing else to press while a popup is up: closing it is the way on, however often this
    // visit has closed one already.
    for (engine::GameObject* go : shown)
        if (go->name() == "ButtonClose" && UiTree::PressProblem(go).empty()) {
            const std::string closed = UiTree::ScreenOf(go);
            Press(go, go->name());
            Say("closed " + closed);
            _cooldownFrames = kFramesBetweenPresses;
            return;
        }
}

}  // namespace vexa::app
