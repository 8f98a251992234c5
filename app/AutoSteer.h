// The headless player's hands during a run: it looks ahead over the level's gates and obstacles,
// picks where the squad should be, and drags a finger through the scripted input driver to get
// there, as a person steering would. Nothing in the game knows it is there.
#pragma once
#include <limits>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace Vexa::Game::Components {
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

class AutoSteer {
public:
    // What lies ahead, in world units (x across the road, z along the run).
    struct Sight {
        enum class Kind { Gate, Obstacle, Giant };
        Kind kind = Kind::Gate;
        float x = 0, z = 0;
        float halfWidth = 0;  // across the road
        float value = 0;      // gates: what passing through pays
    };

    // How far ahead it looks, how close to the target is close enough, and the room kept
    // beside obstacles.
    static constexpr float kLookAhead = 40.f;
    static constexpr float kTolerance = 0.25f;
    static constexpr float kObstacleMargin = 0.6f;
    // In a giant hunt, a live giant this near ahead is within the squad's shooting range: it takes
    // the line.
    static constexpr float kGiantChase = 20.f;
    // Gates at most this far behind the nearest one belong to its row.
    static constexpr float kGateRowDepth = 1.5f;
    // Frames between two looks ahead, and between two collections of the level's objects.
    static constexpr int kFramesBetweenLooks = 6;
    static constexpr int kFramesBetweenCollects = 60;

    // Where to be: the best gate of the nearest row (the highest value, the nearer one on a tie)
    // among those the squad can still reach (reach: how far it gets sideways per unit run
    // forward), else where the squad is; a row whose gates all take away (value below 0) is passed
    // through the gap beside them nearest the squad, when the road leaves one. Obstacles do not move
    // the line: they harm nobody, and the squad shoots through the ones on it. A live giant (Ahead
    // sees them in a hunt only) within kGiantChase goes before any gate: the squad lines up behind
    // the nearest one to shoot it down.
    // Kept inside [minX, maxX].
    static float ChooseX(float playerX, float playerZ, const std::vector<Sight>& ahead, float minX, float maxX,
                         float reach = std::numeric_limits<float>::infinity());

    // Screen pixels a finger must move sideways to carry the squad dx world units: the game
    // moves it (pixels x slide speed x frame time).
    static float PixelsFor(float dx, float slideSpeed, float frameSeconds);

    // Once a frame: while a run moves the squad and no drag is under way, queues a drag toward
    // ChooseX. Returns whether it queued one.
    bool Update();
    int drags() const { return _drags; }

private:
    // The level's live, unpassed gates and active obstacles from playerZ up to kLookAhead ahead,
    // among the objects last collected: a scene scan every look would cost more than the run itself.
    std::vector<Sight> Ahead(float playerZ);

    int _drags = 0;
    int _framesToLook = 0;
    int _framesToCollect = 0;
    std::vector<engine::Ref<Vexa::Game::Components::Gates::GateController>> _gates;
    std::vector<engine::Ref<Vexa::Game::Components::Obstacles::ObstacleController>> _obstacles;
    std::vector<engine::Ref<Vexa::Game::Components::Giant::GiantController>> _giants;
    // The active objects that hold one of the three at the last collection, in the scene's order.
    std::vector<std::pair<std::pair<std::size_t, std::uint64_t>, const engine::GameObject*>> _holders;
};

}  // namespace vexa::app
