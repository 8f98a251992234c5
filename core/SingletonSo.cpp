#include "core/SingletonSo.h"

#include <fmt/format.h>

#include "core/TypeNames.h"
#include "platform/engine/Debug.h"

namespace Vexa::Core::Utilities::detail {

void LogMissingDataAsset(const std::type_info& type) {
    engine::Debug::LogError(fmt::format(
        "{}: no instance could be found; place an instance of this data asset in the Resources folder.",
        FullTypeName(type)));
}

}  // namespace Vexa::Core::Utilities::detail
