// What the headless player saw of each level it played: from the game's level start event to its
// complete or fail event, the gates passed, giants and obstacles destroyed, bullets fired, level-end
// columns destroyed, the simulated seconds, the currencies earned and the balances after, as one line.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace Vexa::Game::Components {
namespace Bullets {
class BulletController;
}
namespace Gates {
class GateController;
}
namespace Giant {
class GiantController;
}
namespace Obstacles {
class ObstacleController;
}
}  // namespace Vexa::Game::Components

namespace vexa::app {

class LevelTally {
public:
    // Lines go to print, one a level ended.
    explicit LevelTally(std::function<void(const std::string&)> print);
    // Told when a run starts, and when it ends just before its line is said.
    void SetRunHooks(std::function<void()> started, std::function<void()> ending) {
        _started = std::move(started);
        _ending = std::move(ending);
    }
    ~LevelTally();
    LevelTally(const LevelTally&) = delete;
    LevelTally& operator=(const LevelTally&) = delete;

    // Listens on the game's event bus; the bus must be up (after start-up). Again after a restart.
    void Listen();
    // Once a frame while a level runs: counts the bullets that came out of their pools since the
    // last frame (gates, giants and obstacles are counted as the game tells of them).
    void Update();
    // The play stops: a level still running gets its line so far, "Stopped" in place of the
    // result; it is not counted as a level ended.
    void StopInFlight();

    // What every level ended so far added up to.
    struct Totals {
        int wins = 0, losses = 0;
        double seconds = 0;
        long bullets = 0, gates = 0, giants = 0, obstacles = 0, columns = 0;
        std::vector<std::pair<std::string, std::int64_t>> earned;  // per currency, in table order
    };
    const Totals& totals() const { return _totals; }

    bool listening() const { return _listening; }
    bool running() const { return _running; }
    int levelsEnded() const { return _ended; }
    const std::vector<std::string>& lines() const { return _lines; }
    // The balances, in table order, when the level running now (or the last one) started.
    const std::vector<std::int64_t>& startBalances() const { return _startBalances; }

private:
    void Start();
    void End(const char* result);
    // Gates passed, giants defeated and obstacles destroyed when the level starts, by instance id,
    // from the game's lists of them.
    void DoneBefore();
    // A gate passed, a giant defeated or an obstacle destroyed while a level runs: counted into
    // the set unless it was so before the start.
    void Counted(const engine::Object* thing, std::set<int>& into);
    void BulletShown(const Vexa::Game::Components::Bullets::BulletController* bullet, bool shown);

    std::function<void(const std::string&)> _print;

    std::function<void()> _started, _ending;
    bool _running = false;
    bool _listening = false;
    int _ended = 0;
    int _levelIndex = 0, _eraIndex = 0;
    float _startSeconds = 0;
    std::vector<std::int64_t> _startBalances;
    std::set<int> _gates, _giants, _obstacles;  // instance ids counted this level
    std::set<int> _doneBefore;                  // passed or destroyed before the level started
    std::vector<int> _shownBullets;             // bullets out of their pools now, sorted
    std::vector<int> _liveBullets;              // the same at the last frame
    int _bullets = 0;                           // bullets that left the pool this level
    long long _companionShotsBefore = 0;        // companion shots fired before the level started
    std::string _setBonus;                      // the gear set bonus active at the start, if any
    std::vector<std::string> _lines;
    Totals _totals;
    // Last: the listeners use the members above.
    std::vector<engine::ScopedSubscription> _listenings;
    engine::ScopedSubscription _gatePassed, _giantDefeated, _obstacleDestroyed, _bulletShown;
};

}  // namespace vexa::app
