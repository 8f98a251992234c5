// One of the rarity bar's five rarity cards: rises when its step is reached and shows the
// claimed arrow colour.
#pragma once
#include <glm/vec4.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Image;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

class RarityCard final : public engine::Behaviour {
public:
    void PlayMoveUp();
    void PlayMoveDown();
    void SetArrowColorClaimed();
    void SetArrowColorUnclaimed();
    // Back down (local y 0) with the unclaimed arrow.
    void Reset();

    engine::Ref<engine::Image> cardClaimedArrow;
    glm::vec4 cardUnclaimedArrowColor{1.f};
    glm::vec4 cardClaimedArrowColor{1.f};
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbMoveUp;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbMoveDown;
};
