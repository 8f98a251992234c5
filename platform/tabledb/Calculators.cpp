/*
 * Keeps the calculators in one map for the process and counts its changes in a stamp, so a caller
 * can hold on to a pointer from Find and look it up again only when Stamp has moved.
 */
#include "platform/tabledb/Calculators.h"
#include "platform/engine/ProcessState.h"

#include <map>
#include <string>

namespace tabledb {

namespace {

// std::less<> lets find take a string_view without building a string.
std::map<std::string, Calculator, std::less<>>& Registry() {
    static auto& registry = engine::ProcessState::Make<std::map<std::string, Calculator, std::less<>>>();
    return registry;
}

unsigned long s_stamp = 1;

}  // namespace

void Calculators::Register(std::string_view name, Calculator calculator) {
    Registry()[std::string(name)] = std::move(calculator);
    ++s_stamp;
}

unsigned long Calculators::Stamp() { return s_stamp; }

bool Calculators::Unregister(std::string_view name) {
    auto& registry = Registry();
    const auto it = registry.find(name);
    // An unknown name changes nothing, so the stamp stays and kept pointers hold.
    if (it == registry.end()) return false;
    registry.erase(it);
    ++s_stamp;
    return true;
}

const Calculator* Calculators::Find(std::string_view name) {
    auto& registry = Registry();
    const auto it = registry.find(name);
    return it == registry.end() ? nullptr : &it->second;
}

}  // namespace tabledb
