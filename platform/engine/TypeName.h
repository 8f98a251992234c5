// A C++ type's readable name for log lines: demangled, with its namespaces ("engine::Text"), or
// the compiler's own name when it cannot be demangled.
#pragma once
#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledTypeName(const std::type_info& type);

}  // namespace engine
