#include "core/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Vexa::Core {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Template arguments may hold "::" of their own: cut at the last separator before any '<'.
    const std::size_t end = full.find('<');
    const std::size_t cut = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace Vexa::Core
