#include "core/SingletonComponent.h"

#include <fmt/format.h>

#include "core/TypeNames.h"
#include "platform/engine/Debug.h"

namespace Vexa::Core::Utilities::detail {

void LogMissingSceneComponent(const std::type_info& type) {
    engine::Debug::LogError(fmt::format("{}: no instance could be found in the loaded scenes.", FullTypeName(type)));
}

}  // namespace Vexa::Core::Utilities::detail
