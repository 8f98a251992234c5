/*
 * Keeps the table of layer names and translates between names, numbers and bit masks. The lookups
 * and SetLayerName share one table, created on first use, which ResetLayerNames fills with the
 * defaults again.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include <fmt/format.h>

#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"

namespace engine {

namespace {

std::array<std::string, LayerMask::kLayerCount> DefaultNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[6] = "Ground";
    names[7] = "Collectible";
    names[8] = "Character";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    // The initialiser runs once, so the reset hook is registered a single time, along with the
    // table.
    static auto& names = []() -> std::array<std::string, LayerMask::kLayerCount>& {
        App::AddResetHook([] { LayerMask::ResetLayerNames(); });
        return ProcessState::Make<std::array<std::string, LayerMask::kLayerCount>>(DefaultNames());
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first unnamed layer.
    if (name.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lower number is returned.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // The test skips the -1 of an unknown name, which must not be used as a shift. "Default"
        // and "Ground", by default layers 0 and 6, give 1 + 64 = 65.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Debug::LogError(fmt::format("LayerMask: layer {} is out of range; use 0 to {}.", layer, kLayerCount - 1));
        return;
    }
    Names()[layer] = std::move(name);
}

void LayerMask::ResetLayerNames() { Names() = DefaultNames(); }

}  // namespace engine
