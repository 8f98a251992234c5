/*
 * Finds colours by palette name and colour key for the whole process. Instance caches the loaded
 * or newly built manager, and CheckDefault adds the "default" palette if it is absent. Lookups
 * repeat that check because the public palette list can change between calls.
 */
#include "core/shared/Qd_ColorManager.h"

#include "core/shared/QdResettableStatic.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

namespace Qd {

namespace {

// An engine reset empties this pointer, so the next Instance() call loads or builds again.
std::shared_ptr<Qd_ColorManager>& Cached() { return QdResettableStatic<std::shared_ptr<Qd_ColorManager>>(); }

// The keys must stay distinct, since a palette logs an error for a duplicate; "gray" and "grey"
// are two keys for one colour.
std::vector<Qd_ColorItem> DefaultItems() {
    return {{"default", 1, 1, 1, 1},         {"red", 1, 0.29f, 0.45f, 1},    {"green", 0.45f, 1, 0.51f, 1},
            {"blue", 0.33f, 0.65f, 1, 1},    {"yellow", 1, 0.99f, 0.51f, 1}, {"cyan", 0.41f, 1, 0.98f, 1},
            {"magenta", 0.98f, 0.46f, 1, 1}, {"black", 0, 0, 0, 1},          {"white", 1, 1, 1, 1},
            {"gray", 0.5f, 0.5f, 0.5f, 1},   {"grey", 0.5f, 0.5f, 0.5f, 1},  {"clear", 0, 0, 0, 0},
            {"pink", 0.97f, 0.42f, 1, 1}};
}

constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};

}  // namespace

Qd_ColorManager* Qd_ColorManager::Instance() {
    auto& cached = Cached();
    if (!cached) cached = engine::Resources::LoadShared<Qd_ColorManager>(ColorManagerPath);
    if (!cached) {
        cached = std::make_shared<Qd_ColorManager>();
        cached->_name = ColorManagerFileName;
        cached->Refresh();
    }
    cached->CheckDefault();
    return cached.get();
}

void Qd_ColorManager::Refresh() {
    for (const auto& palette : palettes)
        if (palette) palette->Refresh();
}

void Qd_ColorManager::CheckDefault() {
    // The name decides, not the contents: an authored palette called "default" is kept as it is,
    // even without the standard colours.
    for (const auto& palette : palettes)
        if (palette && palette->paletteName == "default") return;
    auto created = std::make_shared<Qd_ColorPalette>();
    created->OnCreate("default", DefaultItems());
    palettes.push_back(std::move(created));
}

Qd_ColorPalette* Qd_ColorManager::GetPalette(std::string_view key) {
    // With two palettes of the same name, the first in the list wins.
    for (const auto& palette : palettes)
        if (palette && palette->paletteName == key) return palette.get();
    return GetDefaultPalette();
}

Qd_ColorPalette* Qd_ColorManager::GetDefaultPalette() {
    CheckDefault();
    for (const auto& palette : palettes)
        if (palette && palette->paletteName == "default") return palette.get();
    engine::Debug::LogError("Default color palette could not be found or created!");
    palettes.push_back(std::make_shared<Qd_ColorPalette>());  // kept alive with the manager
    return palettes.back().get();
}

glm::vec4 Qd_ColorManager::GetColor(std::string_view colorKey, std::string_view paletteName) {
    CheckDefault();
    Qd_ColorPalette* palette = GetPalette(paletteName);
    // Only a missing palette falls back to "default": "red" in an unknown palette gives the
    // standard red, but in an existing palette without that key it gives white.
    return palette ? palette->GetColor(colorKey, kWhite) : kWhite;
}

glm::vec4 Qd_ColorManager::GetRandomColor(std::string_view paletteName) {
    CheckDefault();
    Qd_ColorPalette* palette = GetPalette(paletteName);
    // Each entry is a candidate, so the standard palette can also return the fully transparent
    // "clear".
    return palette ? palette->GetRandomColor() : kWhite;
}

}  // namespace Qd
