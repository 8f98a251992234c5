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
    ~LevelTally();
    LevelTally(const LevelTally&) = delete;
    LevelTally& operator=(const LevelTally&) = delete;

    // Listens on the game's event bus; the bus must be up (after start-up). Again after a restart.
    void Listen();
    // Once a frame while a level runs: counts what was passed and destroyed since the last frame.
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
    // Every giant defeated and obstacle destroyed now among the level's, by instance id; the gates
    // passed too when asked (while a level runs, the gates' own event counts them).
    std::vector<std::pair<int, int>> Done(bool withGates) const;
    // The level's giants and obstacles and the pools' bullets, inactive ones too, from the game's
    // lists of them: taken at the start and again now and then (pools grow, a run may add
    // objects), never every frame. The gates only at the start, for those passed before it.
    void Collect(bool withGates);
    void GatePassed(const Vexa::Game::Components::Gates::GateController* gate);

    std::function<void(const std::string&)> _print;
    bool _running = false;
    bool _listening = false;
    int _ended = 0;
    int _levelIndex = 0, _eraIndex = 0;
    float _startSeconds = 0;
    std::vector<std::int64_t> _startBalances;
    std::set<int> _gates, _giants, _obstacles;  // instance ids counted this level
    std::set<int> _doneBefore;                  // passed or destroyed before the level started
    // What Collect found.
    std::vector<engine::Ref<Vexa::Game::Components::Gates::GateController>> _levelGates;
    std::vector<engine::Ref<Vexa::Game::Components::Giant::GiantController>> _levelGiants;
    std::vector<engine::Ref<Vexa::Game::Components::Obstacles::ObstacleController>> _levelObstacles;
    std::vector<engine::Ref<Vexa::Game::Components::Bullets::BulletController>> _poolBullets;
    std::vector<int> _liveBullets;        // bullets in flight at the last frame, sorted
    std::vector<int> _liveNow;            // the same for this frame, while Update counts
    int _bullets = 0;                     // bullets that left the pool this level
    long long _companionShotsBefore = 0;  // companion shots fired before the level started
    std::string _setBonus;                // the gear set bonus active at the start, if any
    int _framesToCollect = 0;
    std::vector<std::string> _lines;
    Totals _totals;
    // Last: the listeners use the members above.
    std::vector<engine::ScopedSubscription> _listenings;
    engine::ScopedSubscription _gatePassed;
};

}  // namespace vexa::app
