#include "core/TypeNames.h"

#include "platform/engine/TypeName.h"

namespace Vexa::Core {

std::string FullTypeName(const std::type_info& type) { return engine::DemangledTypeName(type); }

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Template arguments may hold "::" of their own: cut at the last separator before any '<'.
    const std::size_t end = full.find('<');
    const std::size_t cut = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace Vexa::Core
