// Plays the game's feedback sounds by SoundType through the shared sound manager: one-shots on
// its shared source, pitch-stepped bursts and loops on its pooled players. Silent while the
// player's sound setting (PlayerSettings "Default") is off or missing.
#pragma once
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/SingletonManager.h"
#include "game/boot/SoundType.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace Qd {
class Qd_AudioPlayer;
}

namespace Vexa::Game::Managers {

class SoundManager final : public engine::Cloneable<SoundManager, Core::Managers::SingletonManager<SoundManager>> {
public:
    using SoundType = Managers::SoundType;

    struct SoundData {
        SoundType Type = SoundType::ClaimCard;
        engine::Ref<engine::AudioClip> Clip;
        float Volume = 1.f;
        bool IsLoop = false;
        float PitchMultiplier = 0.f;  // 0 or less: no pitch step
        bool operator==(const SoundData&) const = default;
    };

    SoundManager() = default;
    // The authored list, in place before the object is created.
    explicit SoundManager(std::vector<SoundData> list) : soundDataList(std::move(list)) {}

    // Playing.
    void PlaySound(SoundType type);
    void PlaySound(SoundType type, float customVolume);
    void StopSound(SoundType type);
    void StopAllLoopSounds();
    // Forgets every pitch step, so the next one-shot of each type plays at pitch 1.
    void ResetRapidPlayTracking();

    // Authored entries; the first entry of a type wins.
    std::vector<SoundData> soundDataList;

    static constexpr float RAPID_PLAY_RESET_SECONDS = 1.0f;

    bool operator==(const SoundManager&) const = default;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct RapidPlay {
        float time = 0.f;
        int count = 0;
    };

    void Play(SoundType type, const float* customVolume);
    void PlayLoop(const SoundData& data);
    void PlayOneShot(const SoundData& data, const float* volumeOverride);
    void BuildDictionary();

    std::unordered_map<SoundType, SoundData> soundDataDict;
    engine::Transient<std::unordered_map<SoundType, engine::Ref<Qd::Qd_AudioPlayer>>> activeLoopSounds;
    engine::Transient<std::unordered_map<SoundType, RapidPlay>> rapidPlayTracking;
};

}  // namespace Vexa::Game::Managers
