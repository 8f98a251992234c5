/*
 * Decides whether an action may fire for a given group and pass direction, and builds the names
 * used in warnings and for new actions.
 */
#include "animation/ZelvoAction.h"

#include "core/TypeNames.h"

#include "animation/ZelvoClip.h"
#include "animation/ZelvoValue.h"
#include "platform/engine/Component.h"

namespace Qd::Zelvo::Runtime {

std::string ZelvoTargetText(const engine::Component* component) {
    if (!component || !engine::IsLive(component)) return "";
    return component->name() + " (" + ZelvoTypeName(typeid(*component)) + ")";
}

std::string ZelvoDemangledName(const std::type_info& type) { return ZelvoTypeName(type); }
std::string ZelvoShortTypeName(const std::type_info& type) { return Vexa::Core::ShortTypeName(type); }

bool ZelvoAction::CanBePlayed(ZelvoActionGroup fromGroup, ZelvoClip* clip, ZelvoPlayer*) const {
    // A missing clip counts as a forward pass, so a Backward action is refused then.
    // ForwardAndBackward matches neither test below and passes in both directions.
    const bool forward = !clip || clip->CurrentPlayDirection() == Qd_PlayDirection::Forward;
    if (forward && playDirection == ZelvoActionPlayDirection::Backward) return false;
    if (!forward && playDirection == ZelvoActionPlayDirection::Forward) return false;
    return isEnabled && actionGroup == fromGroup;
}

}  // namespace Qd::Zelvo::Runtime
