#include "core/shared/EasingLibraryExtension.h"

#include <stdexcept>
#include <string>

namespace Qd {

namespace {

EasingFunction CastInRange(std::int32_t value, std::int32_t offset, const char* parameter) {
    if (value < 0 || value >= kEasingFunctionOneWayCount)
        throw std::out_of_range(std::string("Enum value not mapped. (Parameter '") + parameter + "')");
    return static_cast<EasingFunction>(value + offset);
}

}  // namespace

EasingFunction EasingLibraryExtension::CastToEasingFunction(EasingFunctionIdle idle) {
    return CastInRange(static_cast<std::int32_t>(idle), 0, "idle");
}

EasingFunction EasingLibraryExtension::CastToEasingFunction(EasingFunctionPingPong pingPong) {
    return CastInRange(static_cast<std::int32_t>(pingPong), kEasingFunctionOneWayCount, "pingPong");
}

}  // namespace Qd
