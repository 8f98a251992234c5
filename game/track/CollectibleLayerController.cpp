/*
 * Builds and wears down a column of ring layers: CreateInitialLayers makes the layers and the
 * centre filler, and ApplyDamage feeds a hit into the front entry of activeLayers. A layer breaks
 * its pieces from the back of its list, at most one per call, and hands back the unspent damage.
 * Once it is empty, the controller erases it, moves the others one step outward and appends a new
 * one. totalCreatedLayerCount decides the part id, health and XP of a new layer, and
 * SkipWholeLayers raises that count for very large hits without building anything.
 */
#include "game/track/CollectibleLayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "game/combat/PoolManager.h"
#include "game/level/LevelManager.h"
#include "game/track/CollectibleController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"

namespace Vexa::Game::Components::Collectibles {

namespace {

// Pieces come out at the origin without rotation, and the caller places them. A missing pool
// manager throws, because there is no piece the layer could go on with.
CollectiblePart* TakePiece(const std::string& _id) {
    auto* pool = Pooling::PoolManager::Instance();
    if (!pool) throw std::runtime_error("CollectibleLayer: no pool manager for piece '" + _id + "'");
    return pool->Get<CollectiblePart>(_id, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace

void CollectibleLayer::InitializeLayer(std::string _partId, float _baseRadius, float _scaleStep, float _layerHeight,
                                       int _cubesPerRing, int _verticalLayerCount, int _layerIndex, float _health,
                                       float _xp, CollectibleController* _controller) {
    partId = std::move(_partId);
    baseRadius = _baseRadius;
    scaleStep = _scaleStep;
    layerHeight = _layerHeight;
    cubesPerRing = _cubesPerRing;
    verticalLayerCount = _verticalLayerCount;
    layerIndex = _layerIndex;
    health = _health;
    xp = _xp;
    controller = _controller;
    InitializeLayer();
}

void CollectibleLayer::InitializeLayer() {
    // Clearing first lets a layer be built again without a second set of pieces on top of the old
    // one.
    for (const auto& part : parts)
        if (part) engine::Destroy(part->gameObject());
    parts.clear();
    // Only x and z shrink, so an inner layer is narrower but just as tall. With a step of 0.85 and
    // index 2 the factor is 0.7225, which turns a base radius of 3 into about 2.17.
    const float s = std::pow(scaleStep, static_cast<float>(layerIndex));
    transform()->SetLocalScale(glm::vec3(s, 1.f, s));
    const int perRing = std::max(1, cubesPerRing);
    for (int i = 0; i < std::max(1, verticalLayerCount); ++i) {
        for (int c = 0; c < perRing; ++c) {
            const float a = glm::radians(360.f / static_cast<float>(perRing) * static_cast<float>(c));
            CollectiblePart* part = TakePiece(partId);
            part->Init(controller.get(), health, xp);
            engine::Transform* t = part->transform();
            t->SetParent(transform(), false);
            const glm::vec3 local(baseRadius * std::cos(a), layerHeight * static_cast<float>(i),
                                  baseRadius * std::sin(a));
            t->SetLocalPosition(local);
            t->SetLocalScale(glm::vec3(1.f));
            const glm::vec3 outward(local.x, 0.f, local.z);
            // With a base radius of 0 the outward vector has no length, and normalising it would
            // give NaN, so the look rotation is skipped.
            if (glm::length(outward) >= 1e-5f)
                t->SetRotation(glm::quatLookAtLH(glm::normalize(transform()->TransformDirection(outward)),
                                                 glm::vec3(0.f, 1.f, 0.f)));
            // Pieces are stored ring by ring from the bottom while damage takes them from the
            // back, so the top ring breaks first.
            parts.emplace_back(part);
        }
    }
}

// The caller must loop while damage remains. An empty layer or a slot whose piece is gone costs
// nothing: the whole amount comes back, and the dead slot is removed so that the next call makes
// progress.
float CollectibleLayer::ApplyDamageToParts(float _damage) {
    if (parts.empty()) return _damage;
    CollectiblePart* last = parts.back().get();
    if (!last) {
        parts.pop_back();
        return _damage;
    }
    const float left = last->ApplyDamage(_damage);
    if (last->Health() <= 0.f) {
        if (auto* pile = controller.get()) pile->DOCollectPart(last);
        parts.pop_back();
    }
    return left;
}

// Only the width follows the new index. Health and XP stay as set at creation, so moving outward
// does not make a layer weaker or poorer.
void CollectibleLayer::UpdateLayerIndex(int _newIndex) {
    layerIndex = _newIndex;
    const float s = std::pow(scaleStep, static_cast<float>(_newIndex));
    transform()->SetLocalScale(glm::vec3(s, 1.f, s));
}

void CollectibleLayerController::CreateInitialLayers(int _count, CollectibleController* _controller) {
    controller = _controller;
    for (const auto& layer : activeLayers)
        if (layer) engine::DestroyImmediate(layer->gameObject());
    activeLayers.clear();
    currentLayerIndex = 0;
    for (int i = 0; i < _count; ++i) CreateLayer();
    // Comes last because the filler's width is derived from the number of layers just built.
    CreateCenterFiller();
}

// Part ids repeat in list order with the creation number k, while health and XP grow by powers of
// it. With base health 10, multiplier 1.25 and k = 3, a piece has about 19.5 health. Without part
// ids nothing is built and the count stays put.
void CollectibleLayerController::CreateLayer() {
    if (collectibleParts.empty()) return;
    const int k = totalCreatedLayerCount;
    engine::GameObject* object = engine::GameObject::Create(fmt::format("CollectibleLayer_{}", k), transform());
    object->transform()->SetLocalPosition(glm::vec3(0.f));
    auto* layer = object->AddComponent<CollectibleLayer>();
    const std::string& id = collectibleParts[static_cast<std::size_t>(k) % collectibleParts.size()];
    layer->InitializeLayer(id, baseRadius, scaleStep, layerHeight, cubesPerRing, verticalLayerCount, k,
                           baseHealth * std::pow(healthMultiplier, static_cast<float>(k)),
                           baseXp * std::pow(xpMultiplier, static_cast<float>(k)), controller.get());
    activeLayers.emplace_back(layer);
    ++totalCreatedLayerCount;
}

void CollectibleLayerController::CreateCenterFiller() {
    if (centerFiller) engine::Destroy(centerFiller.get());
    centerFiller = nullptr;
    engine::GameObject* prefab = centerFillerPrefab.get();
    if (!prefab) return;
    engine::GameObject* filler = engine::Instantiate(prefab, transform());
    centerFiller = filler;
    const int n = static_cast<int>(activeLayers.size());
    // The filler takes the width left inside n layers: with n = 5, radius 3 and step 0.85 it is
    // scaled to about 2.66.
    const float s = std::pow(scaleStep, static_cast<float>(n));
    filler->transform()->SetLocalScale(glm::vec3(
        2.f * baseRadius * s, 0.5f * layerHeight * static_cast<float>(verticalLayerCount), 2.f * baseRadius * s));
    // Rings sit at heights 0, h, 2h and so on, so their middle is half of (count - 1) steps: three
    // rings of 0.3 put the filler at 0.3.
    filler->transform()->SetLocalPosition(
        glm::vec3(0.f, 0.5f * layerHeight * static_cast<float>(verticalLayerCount - 1), 0.f));
    if (collectibleParts.empty()) return;
    // This piece is borrowed just to read its first material and goes back to the pool at the end.
    // Its id is the one that layer number n would use.
    CollectiblePart* piece = TakePiece(collectibleParts[static_cast<std::size_t>(n) % collectibleParts.size()]);
    auto* fillerRenderer = filler->GetComponent<engine::Renderer>();
    auto* pieceRenderer = piece->gameObject()->GetComponentInChildren<engine::Renderer>(true);
    if (fillerRenderer && pieceRenderer && !pieceRenderer->sharedMaterials().empty() &&
        pieceRenderer->sharedMaterials().front())
        fillerRenderer->SetSharedMaterials({pieceRenderer->sharedMaterials().front()});
    if (auto* pool = Pooling::PoolManager::Instance()) pool->Return(piece);
}

// Each pass hits one piece of the layer at currentLayerIndex, which is only ever set to 0, the
// outermost layer. NaN and negative infinity are ignored without a warning.
void CollectibleLayerController::ApplyDamage(float _damage) {
    if (!std::isfinite(_damage)) {
        if (!std::isnan(_damage) && _damage > 0.f)
            engine::Debug::LogWarning("[CollectibleLayerController] An infinite hit breaks nothing.", this);
        return;
    }
    // Once every layer that stood at the hit's start is used up, the layers that would only be
    // built to be used up at once are counted whole instead (SkipWholeLayers). A column whose
    // layers do not grow tougher could still take a hit for ever: it stops a round later.
    const int standing = static_cast<int>(activeLayers.size());
    int usedUp = 0;
    bool skipped = false;
    while (_damage > 0.f && currentLayerIndex >= 0 && currentLayerIndex < static_cast<int>(activeLayers.size())) {
        if (usedUp >= standing && !skipped) {
            skipped = true;
            _damage = SkipWholeLayers(_damage);
        }
        // With 5 layers standing at the start, the skip happens once 5 are used up, and the loop
        // ends at 11 at the latest.
        if (skipped && usedUp >= 2 * standing + 1) break;
        CollectibleLayer* layer = activeLayers[static_cast<std::size_t>(currentLayerIndex)].get();
        if (!layer) {
            activeLayers.erase(activeLayers.begin() + currentLayerIndex);
            continue;
        }
        _damage = layer->ApplyDamageToParts(_damage);
        if (layer->IsDestroyed()) {
            ++usedUp;
            layer->gameObject()->SetActive(false);
            activeLayers.erase(activeLayers.begin() + currentLayerIndex);
            // The used-up layer must already be out of the list, since the shift numbers layers by
            // their position in it.
            ShiftLayersDown();
            CreateLayer();
        }
    }
}

// The column holds only whole layers here. Past them, the layers still to be built follow one
// rule; each one the rest of the hit uses up whole is counted, its pieces' XP paid at once, and
// the creation count moves past it. Returns the damage left for the column as it stands.
float CollectibleLayerController::SkipWholeLayers(float _damage) {
    // Bounds the counting loop at about a million rounds, which matters when a health multiplier
    // of 1 or less never lets a layer outgrow the hit.
    constexpr std::int64_t kMaxSkipped = std::int64_t{1} << 20;
    double rest = _damage;
    // The standing layers have to be broken first, so their health is set aside before an unbuilt
    // layer is counted.
    for (const auto& layer : activeLayers)
        if (layer) rest -= static_cast<double>(layer->PieceHealth()) * static_cast<double>(layer->Parts().size());
    const double pieces = static_cast<double>(std::max(1, cubesPerRing)) * std::max(1, verticalLayerCount);
    const int first = totalCreatedLayerCount;
    // With 60 pieces, base health 10, multiplier 1.25 and first = 10, the next layers hold about
    // 5588 and 6985. If 13000 is left after the standing column, both are counted, the remaining
    // 427 is less than the next 8731, and the creation count goes from 10 to 12.
    double health = pieces * baseHealth * std::pow(static_cast<double>(healthMultiplier), first);
    double xpEach = baseXp * std::pow(static_cast<double>(xpMultiplier), first);
    double used = 0.0, xp = 0.0;
    std::int64_t count = 0;
    while (count < kMaxSkipped && rest > 0.0 && rest >= health && std::isfinite(health)) {
        rest -= health;
        used += health;
        xp += pieces * xpEach;
        health *= healthMultiplier;
        xpEach *= xpMultiplier;
        ++count;
    }
    if (count == 0) return _damage;
    // Stops one below the int limit so that the next increment in CreateLayer still fits.
    totalCreatedLayerCount = static_cast<int>(std::min<std::int64_t>(first + count, 2147483647 - 1));
    // As for a piece that starts its flight then, the XP of a run that has ended is not paid.
    const auto* level = RunnerLevel::LevelManager::TryGetInstance();
    if (xp > 0.0 && controller.get() && !(level && level->HasFinishedLevel()))
        CollectibleController::AddEvolverCapacityXP(static_cast<float>(std::min(xp, 3.4e38)));
    // Only the counted layers are deducted. The share set aside for the standing column stays in
    // the result, because ApplyDamage still has to break those pieces.
    return static_cast<float>(std::max(0.0, static_cast<double>(_damage) - used));
}

void CollectibleLayerController::ShiftLayersDown() {
    for (int i = currentLayerIndex; i < static_cast<int>(activeLayers.size()); ++i)
        if (auto* layer = activeLayers[static_cast<std::size_t>(i)].get()) layer->UpdateLayerIndex(i);
}

}  // namespace Vexa::Game::Components::Collectibles
