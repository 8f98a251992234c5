// The log lines of the three singleton lookups, kept out of their templates.
#pragma once
#include <typeinfo>

namespace Vexa::Core::detail {

// A manager's Instance() was reached from a background thread and did not search.
void WarnBackgroundInstanceAccess(const std::type_info& type);
// A scene component's Instance() found nothing in the loaded scenes.
void LogMissingSceneComponent(const std::type_info& type);
// A data asset's Instance() found nothing among the loaded objects.
void LogMissingDataAsset(const std::type_info& type);

}  // namespace Vexa::Core::detail
