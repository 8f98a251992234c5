/*
 * Holds the measures of one rail and dresses it with coins and tier colours. The setters only
 * store or place values, so their order matters: SetTier comes before ApplyRarityColor, which
 * picks its material row by tier, and the coin count and offset come before SpawnCoins, which
 * reads them. The bars are the shared base: width, contact points and coins all come from the two
 * bar transforms.
 */
#include "game/runner/Rail.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/skills/DB_SkillRarity.h"
#include "game/runner/ChildRefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"

namespace Vexa::Game::Components::RailSlideZones {

// Zero or negative lengths are reported as 0.01, so callers get a positive length.
float Rail::RailLength() const { return std::max(0.01f, railLength); }

float Rail::CurrentWidth() const {
    // Taken from local positions, so a rail scaled to zero while hidden still reports its width:
    // bars at x -1.5 and 1.5 give 3.
    if (leftRail && rightRail) return std::fabs(rightRail->localPosition().x - leftRail->localPosition().x);
    return 2.f * defaultHalfWidth;
}

bool Rail::TryGetWorldContactPositions(glm::vec3& leftWorld, glm::vec3& rightWorld) const {
    if (leftRail && rightRail) {
        leftWorld = leftRail->position();
        rightWorld = rightRail->position();
        return true;
    }
    // The outputs are written on failure too; only the return value tells a missing bar from bars
    // at the origin.
    leftWorld = glm::vec3(0.f);
    rightWorld = glm::vec3(0.f);
    return false;
}

void Rail::SetTier(int tierValue) { tier = std::max(0, tierValue); }
void Rail::SetGoldCountPerBar(int count) { goldCountPerBar = std::max(0, count); }
void Rail::SetCoinSpawnOffset(const glm::vec3& offset) { coinSpawnOffset = offset; }

void Rail::SetHalfWidth(float halfWidth) {
    // With one bar missing neither is moved. Otherwise only x changes, and the bars keep their own
    // height and depth.
    if (!leftRail || !rightRail) return;
    glm::vec3 left = leftRail->localPosition();
    glm::vec3 right = rightRail->localPosition();
    left.x = -halfWidth;
    right.x = halfWidth;
    leftRail->SetLocalPosition(left);
    rightRail->SetLocalPosition(right);
}

void Rail::SpawnCoins() {
    // Clearing first makes a repeated call replace the coins, and a count of zero just removes
    // them.
    ClearCoins();
    if (!goldCoinPrefab || goldCountPerBar <= 0) return;
    SpawnCoinsOnBar(leftRail.get(), true);
    SpawnCoinsOnBar(rightRail.get(), false);
}

void Rail::SpawnCoinsOnBar(engine::Transform* barTransform, bool isLeftBar) {
    if (barTransform == nullptr || goldCountPerBar < 1 || !goldCoinPrefab) return;
    const int n = goldCountPerBar;
    // n coins leave n + 1 gaps, so none sits on a bar's end: width 1 with 3 coins gives 0.25, 0.5
    // and 0.75. The left bar mirrors the sum including the x offset, so an offset of 0.1 puts its
    // first coin at -0.35.
    const float step = railBarWidth / static_cast<float>(n + 1);
    for (int k = 1; k <= n; ++k) {
        const float along = static_cast<float>(k) * step + coinSpawnOffset.x;
        engine::GameObject* coin = engine::Instantiate(goldCoinPrefab.get(), barTransform);
        if (coin == nullptr) continue;
        coin->transform()->SetLocalPosition(
            {isLeftBar ? -along : along, goldHeightOffset + coinSpawnOffset.y, coinSpawnOffset.z});
        coin->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        spawnedCoins.emplace_back(coin);
    }
}

void Rail::ClearCoins() {
    for (auto it = spawnedCoins.rbegin(); it != spawnedCoins.rend(); ++it) {
        engine::GameObject* coin = it->get();
        // A coin destroyed elsewhere in the meantime reads as null here.
        if (coin == nullptr) continue;
        if (engine::Application::isPlaying()) engine::Destroy(coin);
        else engine::DestroyImmediate(coin);
    }
    spawnedCoins.clear();
}

void Rail::ApplyRarityColor(const glm::vec4& color) {
    if (rarityColorRenderers.empty()) return;

    // Material mode: the rarity row of this tier gives a dark and a light material.
    std::shared_ptr<engine::Material> dark;
    std::shared_ptr<engine::Material> light;
    const int rows = DB_SkillRarity::CountEntities();
    if (rows > 0) {
        // Tiers beyond the table wrap round: with 5 rows, tier 7 uses row 2. The abs matters
        // because the public tier field can be set without SetTier's clamp.
        if (const DB_SkillRarity* row = DB_SkillRarity::GetEntity(std::abs(tier) % rows)) {
            // This shared_ptr has no owner and never deletes the material, which must therefore
            // outlive the renderers using it.
            if (engine::Material* m = row->DarkColorMaterial())
                dark = std::shared_ptr<engine::Material>(std::shared_ptr<void>{}, m);
            if (engine::Material* m = row->LightColorMaterial())
                light = std::shared_ptr<engine::Material>(std::shared_ptr<void>{}, m);
        }
    }
    // One material is enough for this mode; a missing one leaves its slot as it was.
    if (dark || light) {
        const engine::MaterialPropertyBlock empty;
        for (const auto& ref : rarityColorRenderers) {
            engine::Renderer* renderer = ref.get();
            if (renderer == nullptr || renderer->sharedMaterials().empty()) continue;
            std::vector<std::shared_ptr<engine::Material>> materials = renderer->sharedMaterials();
            if (dark) materials[0] = dark;
            if (light && materials.size() >= 2) materials[1] = light;
            renderer->SetSharedMaterials(materials);
            // Property blocks override material values, so a tint from an earlier call would
            // otherwise still cover the new materials.
            renderer->SetPropertyBlock(empty, 0);
            if (materials.size() >= 2) renderer->SetPropertyBlock(empty, 1);
        }
        return;
    }

    // Tint mode: slot 1 a quarter of the way to white.
    const glm::vec4 lightColor = color + (glm::vec4(1.f) - color) * 0.25f;
    for (const auto& ref : rarityColorRenderers) {
        engine::Renderer* renderer = ref.get();
        if (renderer == nullptr) continue;
        const auto& materials = renderer->sharedMaterials();
        for (size_t m = 0; m < materials.size(); ++m) {
            // The block is reused for each slot, so it is emptied first; otherwise a colour stored
            // under one slot's property name would carry into the next. A slot without the
            // configured property is tinted through "_Color".
            _mpb.Clear();
            const bool hasProperty = materials[m] && materials[m]->HasProperty(colorProperty);
            _mpb.SetColor(hasProperty ? std::string_view(colorProperty) : std::string_view("_Color"),
                          m == 1 ? lightColor : color);
            renderer->SetPropertyBlock(_mpb, static_cast<int>(m));
        }
    }
}

// Only a path that is set replaces its reference. A renderer path that leads nowhere empties its
// slot, which ApplyRarityColor then skips.
void Rail::Awake() {
    engine::Transform* root = transform();
    if (_leftRailPath) leftRail = FindBelow(root, _leftRailPath);
    if (_rightRailPath) rightRail = FindBelow(root, _rightRailPath);
    for (size_t i = 0; i < _rendererPaths.size() && i < rarityColorRenderers.size(); ++i) {
        if (!_rendererPaths[i]) continue;
        engine::Transform* t = FindBelow(root, _rendererPaths[i]);
        rarityColorRenderers[i] = t != nullptr ? t->GetComponent<engine::Renderer>() : nullptr;
    }
}

}  // namespace Vexa::Game::Components::RailSlideZones
