#include "core/SingletonLog.h"

#include <fmt/format.h>

#include "core/TypeNames.h"
#include "platform/engine/Debug.h"

namespace Vexa::Core::detail {

void WarnBackgroundInstanceAccess(const std::type_info& type) {
    engine::Debug::LogWarning(fmt::format(
        "[SingletonManager] {}: Instance was accessed from a background thread; the scene search is skipped.",
        ShortTypeName(type)));
}

void LogMissingSceneComponent(const std::type_info& type) {
    engine::Debug::LogError(fmt::format("{}: no instance could be found in the loaded scenes.", FullTypeName(type)));
}

void LogMissingDataAsset(const std::type_info& type) {
    engine::Debug::LogError(
        fmt::format("{}: no instance could be found; place an instance of this data asset in the Resources folder.",
                    FullTypeName(type)));
}

}  // namespace Vexa::Core::detail
