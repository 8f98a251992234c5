// The rail-slide zones of a layout: one zone from its template per railSlides entry, at its
// start along the road; the level creator fits the road to the rails the zone generates.
#include <fmt/format.h>

#include "content/layouts/LevelLayoutParts.h"
#include "content/prefabs/PlayerParts.h"
#include "game/runner/RailSlideController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

namespace content {

void BuildRailSlides(const LevelLayout& layout, engine::Transform* root) {
    if (layout.railSlides.empty() || root == nullptr) return;
    engine::GameObject* templ = engine::Resources::Load<engine::GameObject>(RailSlideZoneTemplate);
    if (templ == nullptr) {
        engine::Debug::LogError(fmt::format("LevelLayouts: {}: no template \"{}\"; its rail-slide zones are left out.",
                                            layout.name, RailSlideZoneTemplate));
        return;
    }
    int index = 0;
    for (const LayoutSpan& span : layout.railSlides) {
        if (!(span.zEnd > span.zStart)) {
            engine::Debug::LogError(
                fmt::format("LevelLayouts: {}: railSlides[{}] ends at {} before it starts at {}; skipped.", layout.name,
                            index, span.zEnd, span.zStart));
            ++index;
            continue;
        }
        engine::GameObject* zone = engine::Instantiate(templ, root);
        if (zone == nullptr) continue;
        zone->SetName(fmt::format("RailSlideZone_{}", index++));
        zone->transform()->SetLocalPosition({0.f, 0.f, span.zStart});
        if (auto* controller = zone->GetComponent<Vexa::Game::Components::RailSlideZones::RailSlideController>())
            controller->InitializeZone(span.zStart, span.zEnd, 0.f);
    }
}

}  // namespace content
