// Widens the editors' narrower ease choices to EasingFunction.
#pragma once
#include "core/shared/EaseLibrary.h"

namespace Qd {

class EasingLibraryExtension {
public:
    // Values 0..30 map to the same value; anything else throws std::out_of_range naming the parameter.
    static EasingFunction CastToEasingFunction(EasingFunctionIdle idle);
    // Values 0..30 map to value + 31; anything else throws std::out_of_range naming the parameter.
    static EasingFunction CastToEasingFunction(EasingFunctionPingPong pingPong);
};

}  // namespace Qd
