// The headless player's hands outside the run: on the main screen it claims the free bonuses,
// crafts at the anvil, upgrades the stats and the era, prestiges and closes popups while those
// buttons are on screen and take a tap, then presses Play (from another page, it goes back to the
// stages page first); after a run it presses the result
// screens' claim, continue and retry. Every tap goes through the event system, as a person's would.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace vexa::app {

class AutoPlayer {
public:
    // What it presses, first match wins. A name ending in '_' stands for every button whose name
    // starts with it. `mostPerVisit` caps the taps on one button between two presses of a button
    // that moves the game on (0: no cap), so a button that stays tappable cannot hold it forever.
    struct Rule {
        const char* name;
        int mostPerVisit;
        bool movesOn;  // Play and the result screens' buttons: a new visit starts after it
    };
    static const std::vector<Rule>& Rules();

    // Once a frame: presses the first button of the rules that a tap would reach now.
    void Update();
    const std::vector<std::string>& presses() const { return _presses; }
    // Taps of buttons whose name starts with prefix.
    int PressesOf(const std::string& prefix) const;

private:
    // The giant hunt's buttons, when an event is to be played now (AutoPlayerEvents.cpp).
    bool PressForEvents(const std::vector<engine::GameObject*>& shown);

    int _cooldownFrames = 0;
    int _eventEnteredAtLevel = -1;  // the ordinary level at which the last event was entered
    std::map<std::string, int> _thisVisit;  // taps per button since the game last moved on
    std::map<std::string, int> _lastVisit;  // the visit before, back when Play was refused
    std::vector<std::string> _presses;      // what was pressed, in order
};

}  // namespace vexa::app
