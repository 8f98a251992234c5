/*
 * Does the parts of a value's computation that do not depend on its type T: reading a vector from
 * a transform, logging warnings and naming types for error text. The ZelvoValue template calls in
 * here when it computes a Target value. A failed read is reported as false, and the template then
 * uses its fixed value.
 */
#include "animation/ZelvoValue.h"

#include <memory>

#include "core/TypeNames.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Debug.h"

namespace Qd::Zelvo::Runtime {

void ZelvoWarnTargetMissing() { engine::Debug::LogWarning("Target transform is null. Cannot get value."); }

// The transform must not be null; ReadTarget tests it first. On false, out is left unwritten.
bool ZelvoReadTargetVector(const engine::Transform* t, ZelvoValueVector3Type type, glm::vec3& out) {
    switch (type) {
        case ZelvoValueVector3Type::Position: out = t->position(); return true;
        case ZelvoValueVector3Type::LocalPosition: out = t->localPosition(); return true;
        case ZelvoValueVector3Type::Scale: out = t->localScale(); return true;
        case ZelvoValueVector3Type::EulerAngles: out = t->eulerAngles(); return true;
        case ZelvoValueVector3Type::LocalEulerAngles: out = t->localEulerAngles(); return true;
        // Only a rect transform has an anchored position, hence the cast. This is also the default
        // vector type of a value, so a plain transform needs another type set.
        case ZelvoValueVector3Type::AnchorPosition:
            if (const auto* rect = dynamic_cast<const engine::RectTransform*>(t)) {
                out = rect->anchoredPosition3D();
                return true;
            }
            engine::Debug::LogWarning(
                "ZelvoValue: the target has no rect transform to read an anchored position from; "
                "using the fixed value.");
            return false;
    }
    // Reached when type matches none of the cases; nothing is logged here.
    return false;
}

std::string ZelvoTypeName(const std::type_info& type) { return Vexa::Core::FullTypeName(type); }

}  // namespace Qd::Zelvo::Runtime
