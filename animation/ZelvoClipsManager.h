// The clips manager of a Zelvo player.
#pragma once
#include "animation/Qd_ClipsManager.h"
#include "animation/ZelvoClip.h"

namespace Qd::Zelvo::Runtime {

class ZelvoClipsManager : public Clipweave::Runtime::Qd_ClipsManager<ZelvoClip> {
public:
    // Validates each clip in order; at the first empty entry cleans the list instead and stops.
    void OnValidate(ZelvoPlayer* player);
};

}  // namespace Qd::Zelvo::Runtime
