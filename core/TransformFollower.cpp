#include "core/TransformFollower.h"

namespace Vexa::Core::Utilities {

void TransformFollower::Update() { Follow(eUpdateType::PerFrame); }

void TransformFollower::LateUpdate() { Follow(eUpdateType::AfterFrame); }

void TransformFollower::FixedUpdate() { Follow(eUpdateType::FixedStep); }

void TransformFollower::Follow(eUpdateType phase) {
    engine::Transform* followed = target.get();
    if (phase != updateType || !followed) return;
    engine::Transform* own = transform();
    if (followPosition) own->SetPosition(followed->position() + followed->TransformDirection(offsetPos));
    // The rotation offset is turned into world axes like the position offset; with an unrotated
    // target that is adding it.
    if (followRotation)
        own->SetLocalEulerAngles(followed->localEulerAngles() + followed->TransformDirection(offsetRot));
    if (followScale) own->SetLocalScale(followed->localScale() * offsetScale);
}

}  // namespace Vexa::Core::Utilities
