// A collectible pile built as a column of concentric ring layers of pooled pieces around a
// centre filler: damage eats the outermost layer piece by piece, each broken piece flies into
// the run screen through the pile's collect flight, and a used-up layer is replaced by a new,
// tougher and richer one inside, so the column never runs out.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace Vexa::Game::Components::Collectibles {

class CollectibleController;
class CollectiblePart;

class CollectibleLayer final : public engine::Behaviour {
public:
    void InitializeLayer(std::string _partId, float _baseRadius, float _scaleStep, float _layerHeight,
                         int _cubesPerRing, int _verticalLayerCount, int _layerIndex, float _health, float _xp,
                         CollectibleController* _controller);
    // Builds the layer's pieces from its stored values.
    void InitializeLayer();
    // Damages the last piece; the damage left over.
    float ApplyDamageToParts(float _damage);
    void UpdateLayerIndex(int _newIndex);

    bool IsDestroyed() const { return parts.empty(); }
    int LayerIndex() const { return layerIndex; }
    float PieceHealth() const { return health; }
    float PieceXp() const { return xp; }
    const std::vector<engine::Ref<CollectiblePart>>& Parts() const { return parts; }

private:
    std::string partId;
    float baseRadius = 3.f;
    float scaleStep = 0.85f;
    float layerHeight = 0.3f;
    int cubesPerRing = 20;
    int verticalLayerCount = 3;
    std::vector<engine::Ref<CollectiblePart>> parts;
    float health = 0.f;
    float xp = 0.f;
    int layerIndex = 0;
    engine::Ref<CollectibleController> controller;
};

class CollectibleLayerController final : public engine::Cloneable<CollectibleLayerController, engine::Behaviour> {
public:
    void CreateInitialLayers(int _count, CollectibleController* _controller);
    // Overflow carries on to the next layers; however large the hit, the layers it uses up whole
    // beyond those standing are counted, not built. An infinite hit breaks nothing.
    void ApplyDamage(float _damage);

    const std::vector<engine::Ref<CollectibleLayer>>& ActiveLayers() const { return activeLayers; }
    int TotalCreatedLayerCount() const { return totalCreatedLayerCount; }
    engine::GameObject* CenterFiller() const { return centerFiller.get(); }
    bool operator==(const CollectibleLayerController&) const = default;

    // Scene values.
    std::vector<std::string> collectibleParts;
    engine::Ref<engine::GameObject> centerFillerPrefab;
    float baseRadius = 3.f;
    float scaleStep = 0.85f;
    float layerHeight = 0.3f;
    int cubesPerRing = 20;
    int verticalLayerCount = 3;
    float baseHealth = 10.f;
    float healthMultiplier = 1.25f;
    float baseXp = 10.f;
    float xpMultiplier = 1.25f;

private:
    void CreateLayer();
    float SkipWholeLayers(float _damage);
    void CreateCenterFiller();
    void ShiftLayersDown();

    engine::Transient<std::vector<engine::Ref<CollectibleLayer>>> activeLayers;
    engine::Transient<int> currentLayerIndex{0};
    engine::Transient<int> totalCreatedLayerCount{0};
    engine::Transient<engine::Ref<CollectibleController>> controller;
    engine::Transient<engine::Ref<engine::GameObject>> centerFiller;
};

}  // namespace Vexa::Game::Components::Collectibles
