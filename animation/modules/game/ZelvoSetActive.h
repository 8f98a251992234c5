// Switches its targets' objects on or off at init, at entry and at exit, each step as set.
#pragma once
#include <cstdint>
#include "animation/ZelvoClipWithTarget.h"
#include "platform/engine/Transform.h"

namespace Vexa::Core::CustomZelvoModules {

using namespace Qd::Zelvo::Runtime;
using Qd::Qd_PlayDirection;

class ZelvoSetActive : public ZelvoClipWithTarget<engine::Transform> {
public:
    enum class ActiveType : std::int32_t { None = 0, Enabled = 1, Disabled = 2 };

    ActiveType activeOnInit = ActiveType::None;
    ActiveType activeOnEnter = ActiveType::None;
    ActiveType activeOnExit = ActiveType::None;

    void OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) override;
    void Exit() override;
    void Enter() override;
    void SetActive(ActiveType type);
};

}  // namespace Vexa::Core::CustomZelvoModules
