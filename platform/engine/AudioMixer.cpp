/*
 * Keeps a mixer's float parameters and its groups. SetFloat, GetFloat and ClearFloat work only on
 * names that ExposeParameter has entered, so a parameter has to be exposed before it can be set.
 * The mixer owns its groups and hands them out as plain pointers, which stay good as the list
 * grows because each group has its own allocation.
 */
#include "platform/engine/AudioMixer.h"

#include <cmath>

#include "platform/engine/Debug.h"

namespace engine {

AudioMixer::AudioMixer(std::string name) {
    SetName(std::move(name));
    // masterGroup() returns the front of the list, so this has to stay the first group added.
    _groups.push_back(std::make_unique<AudioMixerGroup>("Master", this));
}

void AudioMixer::ExposeParameter(std::string name, float defaultValue) {
    // Exposing a name again replaces both numbers, so a value set earlier is lost.
    _parameters[std::move(name)] = Parameter{defaultValue, defaultValue};
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const auto it = _parameters.find(name);
    if (it == _parameters.end()) {
        Debug::LogWarning("AudioMixer: '" + this->name() + "' has no exposed parameter '" + std::string(name) +
                          "'; expose it in the mixer's content");
        return false;
    }
    if (!std::isfinite(value)) {
        Debug::LogWarning("AudioMixer: value for '" + std::string(name) + "' is not a number; kept " +
                          std::to_string(it->second.value));
        return false;
    }
    it->second.value = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const auto it = _parameters.find(name);
    if (it == _parameters.end()) return false;
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const auto it = _parameters.find(name);
    if (it == _parameters.end()) return false;
    it->second.value = it->second.defaultValue;
    return true;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name) {
    if (AudioMixerGroup* existing = FindGroup(name)) return existing;
    _groups.push_back(std::make_unique<AudioMixerGroup>(std::move(name), this));
    return _groups.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    // One leading "Master/" is cut: "Master/SFX" looks for "SFX", and "Master/SFX/UI" for a group
    // named "SFX/UI".
    if (name.starts_with("Master/")) name.remove_prefix(7);
    for (const auto& group : _groups) {
        if (group->name() == name) return group.get();
    }
    return nullptr;
}

}  // namespace engine
