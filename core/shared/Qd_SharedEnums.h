// The library's small shared enumerations.
#pragma once
#include <cstdint>

namespace Qd {

// Numbered from 0 as listed, so Top is 0 and Center 8; a name inserted in between renumbers those
// after it.
enum class Qd_Anchor : std::int32_t { Top, Bottom, Right, Left, TopRight, TopLeft, BottomRight, BottomLeft, Center };
enum class Qd_Direction : std::int32_t { Top, Down, Right, Left };
enum class Qd_Axis : std::int32_t { Horizontal, Vertical };
enum class Qd_Axis2D : std::int32_t { X, Y };
enum class Qd_Axis3D : std::int32_t { X, Y, Z };

}  // namespace Qd
