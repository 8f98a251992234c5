// A sound to play: the authored form with random volume and pitch ranges, and the resolved record.
#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Ref.h"

namespace Qd {

struct Qd_AudioClipData {
    engine::Ref<engine::AudioClip> Clip;
    int Id = 0;  // the caller's sound id
    float Volume = 1.f;
    float Pitch = 1.f;
    std::optional<glm::vec3> Position;  // absent plays at the origin

    bool CanBePlayed() const { return static_cast<bool>(Clip); }
};

class Qd_AudioClip {
public:
    Qd_AudioClip() = default;
    Qd_AudioClip(engine::AudioClip* clip, int id, glm::vec2 pitchRange = {1.f, 1.f},
                 glm::vec2 volumeRange = {1.f, 1.f});

    engine::AudioClip* Clip() const { return clip.get(); }
    int Id() const { return id; }
    glm::vec2 PitchRange() const { return pitchRange; }
    glm::vec2 VolumeRange() const { return volumeRange; }

    bool CanBePlayed() const { return static_cast<bool>(clip); }
    // Uniform draws between each range's minimum and maximum, both included.
    float GetPitch() const;
    float GetVolume() const;
    // Volume drawn first, then pitch; no position.
    Qd_AudioClipData ConvertToAudioClipData() const;

    engine::Ref<engine::AudioClip> clip;
    int id = 0;
    glm::vec2 pitchRange{1.f, 1.f};   // minimum, maximum
    glm::vec2 volumeRange{1.f, 1.f};  // minimum, maximum
};

}  // namespace Qd
