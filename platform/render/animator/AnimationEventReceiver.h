// Components that take animation events implement this: an animator hands every event of its
// clips to each receiver on its object, by the event's function name. Return true when the
// name is one the component handles; an event nobody handles is logged as a content fault.
#pragma once
#include <string_view>

namespace engine {

struct AnimationEvent;

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view functionName, const AnimationEvent& event) = 0;
    // Receivers hold no scene values (components' defaulted comparisons go through this).
    bool operator==(const IAnimationEventReceiver&) const { return true; }
};

}  // namespace engine
