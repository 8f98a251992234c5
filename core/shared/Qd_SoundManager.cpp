/*
 * Routes sounds either to the manager's own audio source or to a pooled player. Instance() finds
 * or builds the manager and runs Initialize, which sets up the source and the pool that the play
 * methods rely on. Play takes a player from the pool, whose get callback activates it and adds it
 * to _activePlayers. Update later releases silent players, and the release callback takes them off
 * that list again.
 */
#include "core/shared/Qd_SoundManager.h"

#include <algorithm>
#include <string>

#include "core/shared/QdResettableStatic.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneManager.h"

namespace Qd {

namespace {

engine::Ref<Qd_SoundManager>& InstanceRef() { return QdResettableStatic<engine::Ref<Qd_SoundManager>>(); }

// Prefers the registered template and adds the component when the copy lacks it. Without a
// template, or when instantiating it yields null, control falls through to the warning and a bare
// object.
Qd_SoundManager* CreateManager() {
    if (engine::Prefabs::IsRegistered(Qd_SoundManager::PrefabPathInResources)) {
        if (engine::GameObject* copy = engine::Instantiate(Qd_SoundManager::PrefabPathInResources)) {
            auto* manager = copy->GetComponent<Qd_SoundManager>();
            return manager ? manager : copy->AddComponent<Qd_SoundManager>();
        }
    }
    engine::Debug::LogWarning(
        "Qd_SoundManager prefab not found at Resources/Qd_SoundManager. Creating a new instance dynamically.");
    return engine::GameObject::Create(Qd_SoundManager::PrefabPathInResources)->AddComponent<Qd_SoundManager>();
}

}  // namespace

// Tries the cached reference first, then a search of the scenes, and creates a manager last. The
// reference is stored before Initialize, so a nested Instance() call during setup gets the same
// manager.
Qd_SoundManager* Qd_SoundManager::Instance() {
    auto& instance = InstanceRef();
    if (instance) return instance.get();
    if (auto* found = engine::SceneManager::FindFirstObjectByType<Qd_SoundManager>()) {
        instance = engine::Ref<Qd_SoundManager>(found);
        found->Initialize();
        return found;
    }
    Qd_SoundManager* created = CreateManager();
    instance = engine::Ref<Qd_SoundManager>(created);
    created->Initialize();
    return created;
}

void Qd_SoundManager::Initialize() {
    if (_initialized) return;
    // Set before the work, so a call that re-enters during setup returns at once.
    _initialized = true;
    _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) _audioSource = gameObject()->AddComponent<engine::AudioSource>();
    _audioSource->SetPlayOnAwake(false);
    _audioSource->SetLoop(false);
    engine::SceneManager::DontDestroyOnLoad(gameObject());

    _hasAudioPlayerPrefab = engine::Prefabs::IsRegistered(AudioPlayerPrefabInResources);
    if (!_hasAudioPlayerPrefab)
        engine::Debug::LogError(std::string("AudioPlayer prefab not found in Resources at path: ") +
                                AudioPlayerPrefabInResources);

    auto onGet = [this](Qd_AudioPlayer* player) {
        // CreatePlayer returns null without its prefab, so there may be no player to activate or
        // list.
        if (!player) return;
        player->gameObject()->SetActive(true);
        _activePlayers.emplace_back(player);
    };
    auto onRelease = [this](Qd_AudioPlayer* player) {
        // A player that looped goes back plain: two of its plays leave the flag as they find it.
        if (engine::AudioSource* source = player->AudioSource()) source->SetLoop(false);
        player->gameObject()->SetActive(false);
        auto it = std::find(_activePlayers.begin(), _activePlayers.end(), player);
        if (it != _activePlayers.end()) _activePlayers.erase(it);
    };
    auto onDestroy = [](Qd_AudioPlayer* player) {
        // The player may already have been destroyed outside the pool, so its object is only asked
        // for while it is live.
        if (engine::IsLive(player)) engine::Destroy(player->gameObject());
    };
    _audioPlayerPool =
        std::make_unique<Qd_AudioPlayerPool>([this] { return CreatePlayer(); }, std::move(onGet), std::move(onRelease),
                                             std::move(onDestroy), true, kPoolCapacity, kPoolMaxIdle);
}

Qd_AudioPlayer* Qd_SoundManager::CreatePlayer() {
    if (!_hasAudioPlayerPrefab) {
        engine::Debug::LogError("Cannot create new AudioPlayer, prefab is missing!");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(AudioPlayerPrefabInResources, transform());
    if (!copy) return nullptr;
    auto* player = copy->GetComponent<Qd_AudioPlayer>();
    if (!player) player = copy->AddComponent<Qd_AudioPlayer>();
    player->Setup(this);
    return player;
}

void Qd_SoundManager::Play(const Qd_AudioClipData& clipData) {
    if (!clipData.CanBePlayed()) {
        engine::Debug::LogWarning("Attempted to play an invalid AudioClipData (ID: " + std::to_string(clipData.Id) +
                                  ").");
        return;
    }
    // The pool is null until it is set or Initialize has run, and Get can return null when the
    // player prefab is missing; either way the sound is dropped here.
    if (!_audioPlayerPool) return;
    if (Qd_AudioPlayer* player = _audioPlayerPool->Get()) player->Play(clipData);
}

void Qd_SoundManager::PlayOneShot(const Qd_AudioClipData& clipData) {
    if (!clipData.CanBePlayed()) {
        engine::Debug::LogWarning(
            "Attempted to PlayOneShot an invalid AudioClipData (ID: " + std::to_string(clipData.Id) + ").");
        return;
    }
    // Initialize fills _audioSource and nothing checks it here, so one-shots need a manager that
    // came from Instance() or was initialised directly.
    _audioSource->PlayOneShot(clipData.Clip.get(), clipData.Volume);
}

void Qd_SoundManager::PlayOneShot(engine::AudioClip* clip, float volume) {
    if (!engine::IsLive(clip)) {
        engine::Debug::LogWarning("Attempted to PlayOneShot a null AudioClip.");
        return;
    }
    _audioSource->PlayOneShot(clip, volume);
}

void Qd_SoundManager::PlayOneShotWithPitch(engine::AudioClip* clip, float volume, float pitch) {
    if (!engine::IsLive(clip)) {
        engine::Debug::LogWarning("Attempted to PlayOneShotWithPitch a null AudioClip.");
        return;
    }
    const float previous = _audioSource->pitch();
    _audioSource->SetPitch(pitch);
    _audioSource->PlayOneShot(clip, volume);
    _audioSource->SetPitch(previous);
}

void Qd_SoundManager::PlayOneShot(const Qd_AudioClip& clip) {
    if (!clip.CanBePlayed()) {
        engine::Debug::LogWarning("Attempted to PlayOneShot an invalid Qd_AudioClip (ID: " + std::to_string(clip.Id()) +
                                  ").");
        return;
    }
    _audioSource->PlayOneShot(clip.Clip(), clip.GetVolume());
}

// Empty references are passed over. A player that has fallen silent can still be listed until the
// next Update releases it.
std::vector<Qd_AudioPlayer*> Qd_SoundManager::GetAudioPlayers(int audioId) const {
    std::vector<Qd_AudioPlayer*> players;
    for (const auto& player : _activePlayers)
        if (player && player->AudioId() == audioId) players.push_back(player.get());
    return players;
}

void Qd_SoundManager::Update() {
    // Runs from the back because Release leads to the callback that erases the player from this
    // same vector. With four entries, releasing index 2 moves entry 3 down to 2, which was already
    // checked, and the loop goes on at 1; a forward loop would skip an entry.
    for (std::size_t i = _activePlayers.size(); i-- > 0;) {
        Qd_AudioPlayer* player = _activePlayers[i].get();
        if (!player) {
            _activePlayers.erase(_activePlayers.begin() + static_cast<std::ptrdiff_t>(i));  // destroyed elsewhere
            continue;
        }
        if (!player->IsPlaying()) _audioPlayerPool->Release(player);
    }
}

}  // namespace Qd
