// A mixer with exposed float parameters (volumes in dB and the like) and named groups that audio
// sources send to. Headless nothing is mixed; the values are kept for the game to read back.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Object {
public:
    AudioMixerGroup(std::string name, AudioMixer* mixer) : _mixer(mixer) { SetName(std::move(name)); }
    AudioMixer* audioMixer() const { return _mixer; }

private:
    AudioMixer* _mixer;
};

class AudioMixer : public Object {
public:
    // Every mixer has a group "Master".
    explicit AudioMixer(std::string name);

    // Exposed parameters: content exposes them with a default value.
    void ExposeParameter(std::string name, float defaultValue);
    // False (and a logged warning) for a name that is not exposed; a non-finite value is refused.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Back to the default; false for a name that is not exposed.
    bool ClearFloat(std::string_view name);

    // Groups, found by name ("Master", "Master/SFX" or just "SFX").
    AudioMixerGroup* AddGroup(std::string name);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    AudioMixerGroup* masterGroup() const { return _groups.front().get(); }

private:
    struct Parameter {
        float defaultValue = 0.f;
        float value = 0.f;
    };
    std::map<std::string, Parameter, std::less<>> _parameters;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
};

}  // namespace engine
