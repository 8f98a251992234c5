/*
 * Points a 3D interpolation's "one" value at a transform by setting members through the animation
 * types' by-name access. The names are looked up on throwaway instances at the first query and the
 * four answers stay for the whole run, so later calls only read flags.
 */
#include "game/track/ZelvoReflectionCache.h"

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "animation/ZelvoInterpolation.h"
#include "animation/ZelvoValue.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Collectibles {

namespace {

using Vector3Interpolation = Qd::Zelvo::Runtime::ZelvoInterpolation<glm::vec3>;
using Vector3Value = Qd::Zelvo::Runtime::ZelvoValue<glm::vec3>;

bool Lists(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct Handles {
    bool one = false;
    bool targetTransform = false;
    bool valueType = false;
    bool vector3Type = false;
};

const Handles& Found() {
    static const Handles handles = [] {
        Handles h;
        h.one = Lists(Vector3Interpolation().GetMemberNames(), "one");
        const std::vector<std::string> value = Vector3Value().GetMemberNames();
        h.targetTransform = Lists(value, "targetTransform");
        h.valueType = Lists(value, "valueType");
        h.vector3Type = Lists(value, "vector3Type");
        return h;
    }();
    return handles;
}

}  // namespace

bool ZelvoReflectionCache::OneField() { return Found().one; }
bool ZelvoReflectionCache::TargetTransformField() { return Found().targetTransform; }
bool ZelvoReflectionCache::ValueTypeField() { return Found().valueType; }
bool ZelvoReflectionCache::Vector3TypeField() { return Found().vector3Type; }

void ZelvoReflectionCache::SetPositionTarget(Vector3Interpolation* interpolation, engine::Transform* target) {
    if (!interpolation || !target || !OneField()) return;
    const std::any member = interpolation->GetMember("one");
    // Casting through the any's address gives null instead of throwing when the member holds
    // another type, so both the cast and the pointer inside it are checked before use.
    auto* const* one = std::any_cast<Vector3Value*>(&member);
    if (!one || !*one || !TargetTransformField()) return;
    Vector3Value& value = **one;
    value.SetMember("targetTransform", engine::Ref<engine::Transform>(target));
    // Without targetTransform the call has already returned; these two are each written only if
    // present, so a type lacking them still gets its target.
    if (ValueTypeField()) value.SetMember("valueType", Qd::Zelvo::Runtime::ZelvoValueType::Target);
    if (Vector3TypeField()) value.SetMember("vector3Type", Qd::Zelvo::Runtime::ZelvoValueVector3Type::Position);
}

}  // namespace Vexa::Game::Components::Collectibles
