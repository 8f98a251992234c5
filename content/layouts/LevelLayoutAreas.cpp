// The typed areas of a layout (stick growth, water-jet selector, speed boost), each built as its
// area object at its span's start under the level items.
#include <fmt/format.h>

#include "content/layouts/LevelLayoutParts.h"
#include "content/prefabs/PlayerParts.h"
#include "content/prefabs/Prefabs.h"
#include "game/combat/InteractionDetector.h"
#include "game/runner/RailSlideController.h"
#include "game/runner/SpeedBoostPlatform.h"
#include "game/track/StickGrowthArea.h"
#include "game/track/StickPieceManager.h"
#include "game/track/WaterJetSelectorArea.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Sprite.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "ui/framework/UISlider.h"

namespace content {

using namespace Vexa::Game::Components;

namespace {

// The selector's slider and fade group are interface components that are not copied with a
// layout's template; this puts fresh ones on its object when the level's copy wakes and hands
// them to the area.
class SelectorInterface final : public engine::Cloneable<SelectorInterface> {
public:
    engine::Ref<WaterJets::WaterJetSelectorArea> area;
    engine::Ref<engine::Transform> slider;
    engine::Ref<engine::Transform> pivot;

    bool operator==(const SelectorInterface&) const = default;

protected:
    void Awake() override {
        WaterJets::WaterJetSelectorArea* target = area.get();
        if (!target) return;
        if (!target->uiSlider && slider)
            target->uiSlider = slider->gameObject()->AddComponent<::Vexa::UI::Core::Components::UISlider>();
        if (!target->canvasGroup && pivot)
            target->canvasGroup = pivot->gameObject()->AddComponent<engine::CanvasGroup>();
    }
};

// The road-wide trigger the squad's troops touch at the area's start.
Detectors::PlayerInteractionDetector* EntryTrigger(engine::Transform* area) {
    engine::GameObject* object = engine::GameObject::Create("Entry", area);
    object->transform()->SetLocalPosition({0.f, 0.5f, 0.f});
    auto* collider = object->AddComponent<engine::BoxCollider>();
    collider->SetIsTrigger(true);
    // As wide as the road: a squad steered to either edge still enters the area.
    collider->SetSize({kRoadWidth, 2.f, 0.5f});
    auto* detector = object->AddComponent<Detectors::PlayerInteractionDetector>();
    detector->colliders.push_back(collider);
    return detector;
}

// The first rail-slide zone of the level that starts at or after z, or none.
engine::Transform* ZoneStartingAfter(engine::Transform* items, float z) {
    engine::Transform* level = items->parent();
    if (!level) return nullptr;
    engine::Transform* best = nullptr;
    float bestStart = 0.f;
    for (int i = 0; i < level->childCount(); ++i) {
        engine::Transform* child = level->GetChild(i);
        auto* zone = child->GetComponent<RailSlideZones::RailSlideController>();
        if (!zone || zone->StartZ() < z) continue;
        if (!best || zone->StartZ() < bestStart) {
            best = child;
            bestStart = zone->StartZ();
        }
    }
    return best;
}

// The stick lies across the middle of the span; the era's stick replaces it when the level wakes.
// The area belongs to the rail-slide zone right after it (it sizes that zone's rails from the
// water); without one it stands on its own among the level items.
void BuildStickGrowthArea(const LayoutSpan& span, engine::Transform* items) {
    engine::Transform* zone = ZoneStartingAfter(items, span.zEnd);
    engine::GameObject* root = engine::GameObject::Create("StickGrowthArea", zone ? zone : items);
    const float zoneStart = zone ? zone->GetComponent<RailSlideZones::RailSlideController>()->StartZ() : 0.f;
    root->transform()->SetLocalPosition({0.f, 0.f, span.zStart - zoneStart});
    auto* area = root->AddComponent<Sticks::StickGrowthArea>();
    area->playerInteractionDetector = EntryTrigger(root->transform());
    engine::GameObject* stick = engine::GameObject::Create("Stick", root->transform());
    stick->transform()->SetLocalPosition({0.f, 1.5f, 0.5f * (span.zEnd - span.zStart)});
    area->stickGrowthController = stick->AddComponent<Sticks::StickGrowthController>();
    auto* pieces = stick->AddComponent<Sticks::StickPieceManager>();
    pieces->stickPiecesRoot = engine::GameObject::Create("Pieces", stick->transform())->transform();
    area->stickPieceManager = pieces;
}

// The card template: its background (one look per card place), the jet's icon, its price and
// its level.
engine::GameObject* BuildWaterJetCard(engine::Transform* parent) {
    static const engine::Sprite previous{"card_waterjet_previous", engine::Rect{0, 0, 256, 320}};
    static const engine::Sprite current{"card_waterjet_current", engine::Rect{0, 0, 256, 320}};
    static const engine::Sprite next{"card_waterjet_next", engine::Rect{0, 0, 256, 320}};
    engine::GameObject* card = engine::GameObject::Create<engine::RectTransform>("WaterJetCard", parent);
    card->SetActive(false);
    static_cast<engine::RectTransform*>(card->transform())->SetSizeDelta({2.f, 2.5f});
    auto* view = card->AddComponent<WaterJets::WaterJetCard>();
    view->previousBackground = &previous;
    view->currentBackground = &current;
    view->nextBackground = &next;
    const auto part = [&](const char* name, glm::vec2 at, glm::vec2 size) {
        engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>(name, card->transform());
        auto* rect = static_cast<engine::RectTransform*>(object->transform());
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        return object;
    };
    view->backgroundImage = part("Background", {0.f, 0.f}, {2.f, 2.5f})->AddComponent<engine::Image>();
    view->backgroundImage->SetSprite(&current);
    view->iconImage = part("Icon", {0.f, 0.2f}, {1.2f, 1.2f})->AddComponent<engine::Image>();
    engine::Text* price = part("Price", {0.f, -0.9f}, {1.8f, 0.4f})->AddComponent<engine::Text>();
    price->SetFontSize(0.3f);
    price->SetAlignment(engine::TextAlignment::MiddleCenter);
    view->priceText = price;
    engine::Text* level = part("Level", {0.f, 1.0f}, {1.8f, 0.3f})->AddComponent<engine::Text>();
    level->SetFontSize(0.25f);
    level->SetAlignment(engine::TextAlignment::MiddleCenter);
    view->levelText = level;
    return card;
}

// The slider and the three card places stand beside the road; the cards are made from the
// area's own card template.
void BuildWaterJetSelectorArea(const LayoutSpan& span, engine::Transform* items) {
    engine::GameObject* root = engine::GameObject::Create("WaterJetSelectorArea", items);
    root->transform()->SetLocalPosition({0.f, 0.f, span.zStart});
    auto* area = root->AddComponent<WaterJets::WaterJetSelectorArea>();
    area->playerInteractionDetector = EntryTrigger(root->transform());
    engine::GameObject* pivot = engine::GameObject::Create("Pivot", root->transform());
    pivot->transform()->SetLocalPosition({4.f, 0.f, 0.5f * (span.zEnd - span.zStart)});
    area->pivotTransform = pivot->transform();
    area->cardsContainer = engine::GameObject::Create("Cards", pivot->transform())->transform();
    const struct {
        const char* name;
        float y;
        engine::Ref<engine::Transform>* slot;
    } anchors[] = {{"PreviousArea", 1.f, &area->previousArea},
                   {"CurrentArea", 2.f, &area->currentArea},
                   {"NextArea", 3.f, &area->nextArea},
                   {"PassArea", 0.f, &area->passArea},
                   {"WaitingArea", 4.f, &area->waitingArea}};
    for (const auto& anchor : anchors) {
        engine::GameObject* object = engine::GameObject::Create(anchor.name, pivot->transform());
        object->transform()->SetLocalPosition({0.f, anchor.y, 0.f});
        *anchor.slot = object->transform();
    }
    engine::GameObject* slider = engine::GameObject::Create("Slider", pivot->transform());
    auto* ui = root->AddComponent<SelectorInterface>();
    ui->area = area;
    ui->slider = slider->transform();
    ui->pivot = pivot->transform();
    engine::GameObject* target = engine::GameObject::Create("SliderTarget", slider->transform());
    area->currencyTargetTransform = target->transform();
    area->waterJetCardPrefab = BuildWaterJetCard(root->transform());
    area->maxTotalTime = 5.f;
}

// The platform's template stretched over the span and across the whole road.
void BuildSpeedBoostPlatform(const LevelLayout& layout, const LayoutSpan& span, engine::Transform* items) {
    if (!(span.zEnd > span.zStart)) {
        engine::Debug::LogError(
            fmt::format("LevelLayouts: {}: a speed boost platform ends at {} before it starts at {}; skipped.",
                        layout.name, span.zEnd, span.zStart));
        return;
    }
    engine::GameObject* templ = engine::Resources::Load<engine::GameObject>(SpeedBoostPlatformTemplate);
    if (templ == nullptr) {
        engine::Debug::LogError(
            fmt::format("LevelLayouts: {}: no template \"{}\"; its speed boost platform is left out.", layout.name,
                        SpeedBoostPlatformTemplate));
        return;
    }
    engine::GameObject* platform = engine::Instantiate(templ, items);
    if (platform == nullptr) return;
    platform->SetName("SpeedBoostPlatform");
    const float length = span.zEnd - span.zStart;
    platform->transform()->SetLocalPosition({0.f, 0.f, span.zStart + 0.5f * length});
    if (auto* boost = platform->GetComponent<SpeedBoost::SpeedBoostPlatform>(); boost && boost->triggerCollider) {
        const glm::vec3 size = boost->triggerCollider->size();
        boost->triggerCollider->SetSize({kRoadWidth, size.y, length});
    }
}

}  // namespace

void BuildAreas(const LevelLayout& layout, engine::Transform* items) {
    for (const LayoutSpan& span : layout.areas) {
        if (span.type == "StickGrowthArea") BuildStickGrowthArea(span, items);
        else if (span.type == "WaterJetSelectorArea") BuildWaterJetSelectorArea(span, items);
        else if (span.type == "SpeedBoostPlatform") BuildSpeedBoostPlatform(layout, span, items);
        else
            engine::Debug::LogError("LevelLayouts: " + layout.name + ": unknown area type '" + span.type + "' skipped");
    }
}

}  // namespace content
