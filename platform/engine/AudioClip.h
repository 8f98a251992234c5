// A sound asset: a name and a length in seconds. Headless there are no samples to play.
#pragma once
#include <string>

#include "platform/engine/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    // A negative or non-finite length is logged and taken as 0.
    AudioClip(std::string name, float lengthSeconds);

    float length() const { return _length; }

private:
    float _length = 0.f;
};

}  // namespace engine
