// The shared sound manager's template, and the pooled audio player it copies for every sound it plays.
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldTemplate.h"
#include "core/shared/Qd_AudioPlayer.h"
#include "core/shared/Qd_SoundManager.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace content {

void RegisterAudioPrefabs() {
    RegisterTemplate(Qd::Qd_SoundManager::PrefabPathInResources, [](engine::GameObject* root) {
        root->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
        root->AddComponent<Qd::Qd_SoundManager>();
    });
    RegisterTemplate(Qd::Qd_SoundManager::AudioPlayerPrefabInResources, [](engine::GameObject* root) {
        root->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
        root->AddComponent<Qd::Qd_AudioPlayer>();
    });
}

}  // namespace content
