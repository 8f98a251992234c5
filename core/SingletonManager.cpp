#include "core/SingletonManager.h"

#include <fmt/format.h>

#include "core/TypeNames.h"
#include "platform/engine/Debug.h"

namespace Vexa::Core::Managers::detail {

void WarnBackgroundInstanceAccess(const std::type_info& type) {
    engine::Debug::LogWarning(fmt::format(
        "[SingletonManager] {}: Instance was accessed from a background thread; the scene search is skipped.",
        ShortTypeName(type)));
}

}  // namespace Vexa::Core::Managers::detail
