// The application-wide registry of enabled players, filed by their unique id. Players join when
// enabled and leave when disabled; unloading any scene, or the manager going, empties the registry.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

namespace engine {
class Scene;
}

namespace Qd::Zelvo::Runtime {

class ZelvoPlayer;

// The players of one name, in registration order. Shared, so that a list handed out stays
// readable after its entry is removed; a removed entry's list is left empty.
using ZelvoPlayerList = std::shared_ptr<std::vector<ZelvoPlayer*>>;

struct ZelvoPlayerInstance {
    std::string PlayerName;
    ZelvoPlayerList Players = std::make_shared<std::vector<ZelvoPlayer*>>();
};

class ZelvoManager : public engine::Behaviour {
public:
    ~ZelvoManager() override;

    static ZelvoManager* Instance();
    // Adds the start-up hook that spawns the manager before the first scene loads; idempotent.
    static void EnsureSpawnHook();
    // Creates the kept-alive "ZelvoManager" object and makes its component the instance.
    static void SpawnOnStart();
    void Init();

    static void RegisterZelvoPlayer(ZelvoPlayer* player);
    static void UnregisterZelvoPlayer(ZelvoPlayer* player);
    static ZelvoPlayer* GetFirstPlayerByName(std::string_view playerName);
    static ZelvoPlayer* PlayFirstPlayerByName(std::string_view playerName);
    // The entry's own list (players enabled later show up in it), or a new empty list.
    static std::shared_ptr<const std::vector<ZelvoPlayer*>> GetAllPlayersByName(std::string_view playerName);
    static std::shared_ptr<const std::vector<ZelvoPlayer*>> PlayAllPlayersByName(std::string_view playerName);

    const std::unordered_map<std::string, ZelvoPlayerInstance>& ZelvoPlayers() const { return _players; }

private:
    void OnSceneUnloaded(engine::Scene& scene);
    // Drops every entry, emptying the lists handed out (an unload, or the manager going).
    void EmptyRegistry();
    ZelvoPlayerInstance* Find(std::string_view name);

    std::unordered_map<std::string, ZelvoPlayerInstance> _players;
    // Last: the handlers use the registry above.
    engine::ScopedSubscription _loadedSub;
    engine::ScopedSubscription _unloadedSub;
};

}  // namespace Qd::Zelvo::Runtime
