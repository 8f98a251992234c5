/*
 * Keeps one manager alive across scene loads and files players under their id, so that they can be
 * found or played by name. The start-up hook runs SpawnOnStart(), which creates the instance and
 * then has Init() subscribe to scene events. The static registry calls go through Instance(), so
 * with no live manager registering does nothing and lookups give null or an empty list. The
 * registry holds plain pointers and does not own the players.
 */
#include "animation/ZelvoManager.h"

#include <algorithm>

#include "animation/ZelvoPlayer.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace Qd::Zelvo::Runtime {

namespace {

ZelvoManager* s_instance = nullptr;

}  // namespace

ZelvoManager::~ZelvoManager() {
    // Only the current instance clears the pointer; the end of another manager must not unset it.
    if (s_instance == this) s_instance = nullptr;
    EmptyRegistry();
}

ZelvoManager* ZelvoManager::Instance() { return engine::IsLive(s_instance) ? s_instance : nullptr; }

void ZelvoManager::EnsureSpawnHook() {
    // A function-local static is initialized once, so repeated calls add the two hooks a single
    // time.
    static const bool added = [] {
        engine::App::AddStartupHook([] { SpawnOnStart(); });
        engine::App::AddResetHook([] { s_instance = nullptr; });
        return true;
    }();
    (void)added;
}

void ZelvoManager::SpawnOnStart() {
    // A live instance makes a repeated call a no-op, so no second manager is spawned.
    if (Instance()) return;
    engine::GameObject* go = engine::GameObject::Create("ZelvoManager");
    s_instance = go->AddComponent<ZelvoManager>();
    engine::SceneManager::DontDestroyOnLoad(go);
    s_instance->Init();
}

void ZelvoManager::Init() {
    // Testing Active() keeps a second Init() from subscribing twice.
    if (!_loadedSub.Active()) _loadedSub = engine::SceneManager::sceneLoaded().SubscribeScoped([](engine::Scene&) {});
    if (!_unloadedSub.Active())
        _unloadedSub =
            engine::SceneManager::sceneUnloaded().SubscribeScoped([this](engine::Scene& s) { OnSceneUnloaded(s); });
}

void ZelvoManager::OnSceneUnloaded(engine::Scene&) { EmptyRegistry(); }

void ZelvoManager::EmptyRegistry() {
    // A list handed out before keeps no player that would no longer leave it when disabled.
    for (auto& [name, entry] : _players) entry.Players->clear();
    _players.clear();
}

ZelvoPlayerInstance* ZelvoManager::Find(std::string_view name) {
    auto it = _players.find(std::string(name));
    return it == _players.end() ? nullptr : &it->second;
}

void ZelvoManager::RegisterZelvoPlayer(ZelvoPlayer* player) {
    ZelvoManager* manager = Instance();
    if (!manager || !player) return;
    const std::string& name = player->PlayerUniqueID();
    if (ZelvoPlayerInstance* entry = manager->Find(name)) {
        // There is no test for duplicates: a player registered twice is listed twice, and each
        // unregistering removes one occurrence.
        entry->Players->push_back(player);
        return;
    }
    ZelvoPlayerInstance entry{name};
    entry.Players->push_back(player);
    manager->_players.emplace(name, std::move(entry));
}

void ZelvoManager::UnregisterZelvoPlayer(ZelvoPlayer* player) {
    ZelvoManager* manager = Instance();
    if (!manager || !player) return;
    // The entry is looked up by the player's present id, so the id has to be the one it was
    // registered under.
    ZelvoPlayerInstance* entry = manager->Find(player->PlayerUniqueID());
    if (!entry) return;
    std::vector<ZelvoPlayer*>& players = *entry->Players;
    auto it = std::find(players.begin(), players.end(), player);
    if (it != players.end()) players.erase(it);
    // Removing an emptied entry keeps a name in the map only while it has players. This comes last
    // because entry points into the map and is invalid afterwards.
    if (players.empty()) manager->_players.erase(player->PlayerUniqueID());
}

ZelvoPlayer* ZelvoManager::GetFirstPlayerByName(std::string_view playerName) {
    ZelvoManager* manager = Instance();
    if (!manager) return nullptr;
    ZelvoPlayerInstance* entry = manager->Find(playerName);
    return entry && !entry->Players->empty() ? entry->Players->front() : nullptr;
}

ZelvoPlayer* ZelvoManager::PlayFirstPlayerByName(std::string_view playerName) {
    ZelvoPlayer* player = GetFirstPlayerByName(playerName);
    if (player) player->PlayAnimation();
    return player;
}

std::shared_ptr<const std::vector<ZelvoPlayer*>> ZelvoManager::GetAllPlayersByName(std::string_view playerName) {
    ZelvoManager* manager = Instance();
    ZelvoPlayerInstance* entry = manager ? manager->Find(playerName) : nullptr;
    // Shares the registry's own list as read-only, not a copy.
    if (entry) return entry->Players;
    return std::make_shared<const std::vector<ZelvoPlayer*>>();
}

std::shared_ptr<const std::vector<ZelvoPlayer*>> ZelvoManager::PlayAllPlayersByName(std::string_view playerName) {
    std::shared_ptr<const std::vector<ZelvoPlayer*>> players = GetAllPlayersByName(playerName);
    const std::vector<ZelvoPlayer*> snapshot = *players;  // a play request may change the list
    // Playing one player may destroy a later one in the snapshot, hence the liveness test just
    // before each call. The list returned below is the shared one and may by then differ from what
    // was played.
    for (ZelvoPlayer* player : snapshot)
        if (engine::IsLive(player)) player->PlayAnimation();
    return players;
}

}  // namespace Qd::Zelvo::Runtime
