// What the level scene's builder adds for the track: the pools of the collectible shards, and
// the squad's water counter and water-jet cleaners under the player root.
#pragma once
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

struct TrackPool {
    std::string id;            // the pool id the shard template carries
    std::string templatePath;  // its template
    int preload = 0;
};

// One pool per era's shard template.
std::vector<TrackPool> TrackPools();

// Adds the squad's water counter and water-jet cleaner selector under the player root.
void AddTrackSquadParts(engine::GameObject* playerRoot);

}  // namespace content
