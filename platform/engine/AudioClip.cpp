/*
 * Names the clip before its length is checked, so that the error for a bad length can say which
 * clip it belongs to.
 */
#include "platform/engine/AudioClip.h"

#include <cmath>

#include "platform/engine/Debug.h"

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds) {
    SetName(std::move(name));
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.f) {
        Debug::LogError("AudioClip: length of '" + this->name() + "' must be zero or more seconds; taken as 0");
        lengthSeconds = 0.f;
    }
    _length = lengthSeconds;
}

}  // namespace engine
