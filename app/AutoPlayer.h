// The headless player's hands outside the run: presses the button that moves the game on (Play on
// the main screen, the result screens' claim, continue and retry) through the event system, as a
// person would tap it.
#pragma once
#include <string>
#include <vector>

namespace vexa::app {

class AutoPlayer {
public:
    // Once a frame: presses the first button of the list that a tap would reach now.
    void Update();
    const std::vector<std::string>& presses() const { return _presses; }

private:
    int _cooldownFrames = 0;
    std::vector<std::string> _presses;  // what was pressed, in order
};

}  // namespace vexa::app
