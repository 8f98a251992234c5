// One generated rail: two parallel bars along the rail's forward direction that the squad hangs
// from. The generator sets its half width, tier, colour and coins; the slide reads its length,
// width and bar positions.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::RailSlideZones {

class Rail final : public engine::Cloneable<Rail> {
public:
    // Measures.
    engine::Transform* LeftRail() const { return leftRail.get(); }
    engine::Transform* RightRail() const { return rightRail.get(); }
    int Tier() const { return tier; }
    float RailLength() const;
    // Distance between the bars; 2 x defaultHalfWidth with a bar missing.
    float CurrentWidth() const;
    bool TryGetWorldContactPositions(glm::vec3& leftWorld, glm::vec3& rightWorld) const;

    // Set up by the generator.
    void SetTier(int tierValue);
    void SetGoldCountPerBar(int count);
    void SetCoinSpawnOffset(const glm::vec3& offset);
    void SetHalfWidth(float halfWidth);
    void ApplyRarityColor(const glm::vec4& color);

    // Coins spread evenly along each bar.
    void SpawnCoins();
    void ClearCoins();
    void SpawnCoinsOnBar(engine::Transform* barTransform, bool isLeftBar);

    void Awake() override;
    bool operator==(const Rail&) const = default;

    // Scene values.
    engine::Ref<engine::Transform> leftRail;
    engine::Ref<engine::Transform> rightRail;
    std::vector<engine::Ref<engine::Renderer>> rarityColorRenderers;
    std::string colorProperty = "_BaseColor";
    float defaultHalfWidth = 1.5f;
    float railLength = 5.f;
    int tier = 0;
    engine::Ref<engine::GameObject> goldCoinPrefab;
    int goldCountPerBar = 1;
    float railBarWidth = 1.f;
    float goldHeightOffset = 0.5f;
    glm::vec3 coinSpawnOffset{0.f};
    engine::Transient<std::vector<engine::Ref<engine::GameObject>>> spawnedCoins;

private:
    engine::Transient<engine::MaterialPropertyBlock> _mpb;
    // Path slots left empty: Instantiate already points a copy at its own bars and renderers.
    engine::Transient<std::optional<std::string>> _leftRailPath;
    engine::Transient<std::optional<std::string>> _rightRailPath;
    engine::Transient<std::vector<std::optional<std::string>>> _rendererPaths;
};

}  // namespace Vexa::Game::Components::RailSlideZones
