/*
 * Default behaviour that derived clips override: a display name, clamped span setters, and a play
 * check built on HasError.
 */
#include "animation/Qd_ClipBase.h"

#include <typeinfo>

#include "core/TypeNames.h"

namespace Qd::Clipweave::Runtime {

std::string Qd_ClipBase::ToString() const {
    if (!clipName.empty()) return clipName;
    // The readable type name, not the compiler's mangled one.
    return Vexa::Core::FullTypeName(typeid(*this));
}

void Qd_ClipBase::SetDuration(float newDuration) { duration = newDuration < 0 ? 0.f : newDuration; }

void Qd_ClipBase::SetStartTime(float newStartTime) { startTime = newStartTime < 0 ? 0.f : newStartTime; }

// HasError is virtual, so an error reported by a derived clip blocks play here too; the message is
// dropped.
bool Qd_ClipBase::CanBePlayed() const {
    std::string error;
    return isActive && !HasError(error);
}

bool Qd_ClipBase::HasError(std::string& error) const {
    error.clear();
    return false;
}

}  // namespace Qd::Clipweave::Runtime
