/*
 * Forwards each read or write to the transform's world accessor or to its local one, chosen by the
 * space argument. No state is kept between calls, so a caller that reads a value and writes it
 * back later must pass the same space both times, or world and local coordinates get mixed. The
 * transform pointer is dereferenced without a test and must not be null.
 */
#include "animation/ZelvoTransformUtil.h"

#include "platform/engine/Transform.h"

namespace Qd::Zelvo::Runtime {

glm::vec3 ZelvoTransformUtil::GetPosition(const engine::Transform* t, ZelvoSpace space) {
    return space == ZelvoSpace::World ? t->position() : t->localPosition();
}

void ZelvoTransformUtil::SetPosition(engine::Transform* t, const glm::vec3& position, ZelvoSpace space) {
    if (space == ZelvoSpace::World) t->SetPosition(position);
    else t->SetLocalPosition(position);
}

glm::quat ZelvoTransformUtil::GetRotation(const engine::Transform* t, ZelvoSpace space) {
    return space == ZelvoSpace::World ? t->rotation() : t->localRotation();
}

void ZelvoTransformUtil::SetRotation(engine::Transform* t, const glm::quat& rotation, ZelvoSpace space) {
    if (space == ZelvoSpace::World) t->SetRotation(rotation);
    else t->SetLocalRotation(rotation);
}

glm::vec3 ZelvoTransformUtil::GetRotationEuler(const engine::Transform* t, ZelvoSpace space) {
    return space == ZelvoSpace::World ? t->eulerAngles() : t->localEulerAngles();
}

void ZelvoTransformUtil::SetRotationEuler(engine::Transform* t, const glm::vec3& degrees, ZelvoSpace space) {
    if (space == ZelvoSpace::World) t->SetEulerAngles(degrees);
    else t->SetLocalEulerAngles(degrees);
}

}  // namespace Qd::Zelvo::Runtime
