// Readable names of C++ types for log lines: the full name with its namespaces, or the short
// name without them.
#pragma once
#include <string>
#include <typeinfo>

namespace Vexa::Core {

std::string FullTypeName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

}  // namespace Vexa::Core
