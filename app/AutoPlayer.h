// The headless player's hands outside the run: on the main screen it claims the free bonuses,
// crafts at the anvil, upgrades the stats and the era, prestiges, claims what the funds, passes
// and blessings give for free and closes every popup that stands in front; once a visit it goes
// round the shop (free, ad and key chest opens, free offers), the gear page (merges, gear for empty
// slots) and the hero page (unlocks, equips, upgrades); it buys the prestige stats its balance
// pays for and, once prestiged, reads the era list, the skills and the prestige help once a
// session; then it presses Play (from another page, it goes back to the stages page first);
// after a run it takes the complete screen's Claim x2 while an ad pays for it and presses the
// result screens' claim, continue and retry. Every tap goes through the event system, as a
// person's would; it never presses what costs real money.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace vexa::app {

class AutoPlayer {
public:
    // What it presses, first match wins. A name ending in '_' or '*' stands for every button whose
    // name starts with what comes before. `mostPerVisit` caps the taps on one button between two
    // presses of a button that moves the game on (0: no cap).
    struct Rule {
        const char* name;
        int mostPerVisit;
        bool movesOn;                  // Play and the result screens' buttons: a new visit starts after it
        const char* parent = nullptr;  // the button's parent has this name
        const char* shows = nullptr;   // the text the button shows (its own or its label's), exactly
        bool (*ready)(const engine::GameObject*) = nullptr;  // what else the screen must show
        const char* counts = nullptr;                        // the summary count the press adds to
        int errand = -1;           // only on the page of this errand (its page button opens it)
        bool opensErrand = false;  // the page button of `errand`: once a visit
    };
    static const std::vector<Rule>& Rules();

    // Action lines ("closed UIPopUpNoAds", "chest opened", ...) go to print, when set.
    void SetPrint(std::function<void(const std::string&)> print) { _print = std::move(print); }

    // Once a frame: presses the first button of the rules that a tap would reach now.
    void Update();
    const std::vector<std::string>& presses() const { return _presses; }
    // Taps of buttons whose name starts with prefix.
    int PressesOf(const std::string& prefix) const;
    // What the counted presses added up to, by count name ("chests", "heroes", ...).
    int Count(const std::string& what) const;

    // The wallet took amount Diamonds: a line for it, naming what the last press bought ("era
    // upgrade FireRate bought for 5 diamond", "game speed bonus bought for 15 diamond", "weapon
    // bonus bought for 20 diamond"), the era change that leaves the old era's Diamonds behind ("era
    // change took 6 diamond"), else the press it followed ("4 diamond spent after ButtonX").
    void SayDiamondsSpent(long long amount);

    // Frames on the menus, or on a run's screens once its level has ended, since the last press;
    // and what it wants to press now but cannot, for the stall line: "on <screen> it wants
    // <button>: <why not>".
    long framesWithoutPress() const { return _framesWithoutPress; }
    // Whether a level is being played (the squad runs): its frames are not a stall.
    void SetLevelRunning(bool running) { _levelRunning = running; }
    std::string Blocked() const;

private:
    // The giant hunt's buttons, when an event is to be played now (AutoPlayerEvents.cpp).
    bool PressForEvents(const std::vector<engine::GameObject*>& shown);
    // The chest cards' rewarded ads, on the shop page (AutoPlayerShop.cpp).
    bool PressForChestAds(const std::vector<engine::GameObject*>& shown);
    // The pages a player opens to read, once a session (AutoPlayerLooks.cpp).
    bool PressForLooks(const std::vector<engine::GameObject*>& shown);
    void Press(engine::GameObject* go, const std::string& name);
    // Which of the rules' name and parent patterns the button fits, worked out once while the
    // canvases stay as they are (UiTree::PressablesVersion, taken at each look).
    static constexpr std::size_t kMostPatterns = 128;
    const std::bitset<kMostPatterns>& FitsOf(const engine::GameObject* go);
    void Say(const std::string& line);
    // A claim pressed on the last look counts once it paid: its button no longer marks a reward.
    void SettlePressedClaim();

    int _cooldownFrames = 0;
    int _eventEnteredAtLevel = -1;  // the ordinary level at which the last event was entered
    int _idleLooks = 0;             // looks in a row that pressed nothing
    int _errand = -1;               // the errand whose page is in front
    long _framesWithoutPress = 0;
    bool _levelRunning = false;
    std::map<std::string, int> _thisVisit;          // taps per button since the game last moved on
    std::map<std::string, int> _lastVisit;          // the visit before, back when Play was refused
    std::map<std::string, int> _counts;             // counted presses by count name
    engine::Ref<engine::GameObject> _pressedClaim;  // a claim button pressed, not yet settled
    bool _claimPending = false;
    std::set<std::string> _looked;      // the reading pages opened this session
    std::string _spendFor;              // what the last press pays Diamonds for, if anything
    std::vector<std::string> _presses;  // what was pressed, in order
    std::uint64_t _fitsVersion = 0;
    std::unordered_map<const engine::GameObject*, std::bitset<kMostPatterns>> _fits;
    std::unordered_map<std::string, std::bitset<kMostPatterns>> _fitsByName;  // by name, '\0', parent's name
    std::function<void(const std::string&)> _print;
};

}  // namespace vexa::app
