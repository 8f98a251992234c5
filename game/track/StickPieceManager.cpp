/*
 * Builds the stick from pieces in numbered slots that run outward from the middle on both sides.
 * Awake reads the pieces already placed to find the height, depth and outermost slot of each side;
 * later pieces take the next slot, either flying in through AddSinglePiece and Land or appearing
 * at once through AddSinglePieceInstant. Both ways share the slot counters and the two piece
 * lists, and both move the end caps when a piece is in place. A landed piece also flashes and
 * punches its scale.
 */
#include "game/track/StickPieceManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/MaterialTweens.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Components::Sticks {

namespace {

// Depth first, parents before their children; an inactive child is left out along with everything
// below it.
void CollectActive(engine::Transform* _node, std::vector<engine::Transform*>& _out) {
    for (int i = 0; i < _node->childCount(); ++i) {
        engine::Transform* child = _node->GetChild(i);
        if (!child->gameObject()->activeSelf()) continue;
        _out.push_back(child);
        CollectActive(child, _out);
    }
}

// The colour a piece's material shows: "_BaseColor" where it has one, else "_Color"; none
// leaves the material as it is (and reads as white).
const char* ColorProperty(const engine::Material& _material) {
    if (_material.HasProperty("_BaseColor")) return "_BaseColor";
    if (_material.HasProperty("_Color")) return "_Color";
    return nullptr;
}

glm::vec4 ReadColor(const engine::Material& _material) {
    const char* property = ColorProperty(_material);
    return property ? _material.GetColor(property) : glm::vec4(1.f);
}

void SortByLocalX(std::vector<engine::Ref<engine::Transform>>& _list) {
    std::stable_sort(_list.begin(), _list.end(),
                     [](const auto& a, const auto& b) { return a->localPosition().x < b->localPosition().x; });
}

}  // namespace

void StickPieceManager::Awake() {
    engine::Transform* root = stickPiecesRoot.get();
    if (!root) return;
    rightPieces.clear();
    leftPieces.clear();
    std::vector<engine::Transform*> placed;
    CollectActive(root, placed);
    bool first = true;
    for (engine::Transform* placedPiece : placed) {
        const glm::vec3 local = placedPiece->localPosition();
        // The first piece found sets the height and depth that SlotLocal gives to later pieces and
        // end caps.
        if (first) {
            baseLocalY = local.y;
            baseLocalZ = local.z;
            first = false;
        }
        // The reverse of SlotLocal: with a length of 0.4, a piece at x = 1.0 gives 2.5 - 0.5 =
        // slot 2, and SlotLocal puts slot 2 back at 0.4 * 2.5 = 1.0. Rounding absorbs small
        // placement errors.
        const int slot = std::max(0, static_cast<int>(std::nearbyint(std::fabs(local.x) / pieceLength - 0.5f)));
        if (local.x >= 0.f) {
            rightPieces.emplace_back(placedPiece);
            rightMaxIndex = std::max(rightMaxIndex.get(), slot);
        } else {
            leftPieces.emplace_back(placedPiece);
            leftMaxIndex = std::max(leftMaxIndex.get(), slot);
        }
    }
    SortByLocalX(rightPieces);
    SortByLocalX(leftPieces);
    UpdateEndCaps();
    if (engine::GameObject* sample = piece.get())
        if (auto* renderer = sample->GetComponentInChildren<engine::Renderer>(true))
            _pieceDefaultMaterial = renderer->sharedMaterial();
}

void StickPieceManager::OnDestroy() {
    tween::Kill(gameObject());
    // FixPoleParents may have moved the holder out of the stick's hierarchy, where it would
    // outlive the stick.
    if (auto* holder = stickHolder.get()) engine::Destroy(holder);
}

glm::vec3 StickPieceManager::SlotLocal(int _slot, int _side) const {
    return {static_cast<float>(_side) * pieceLength * (static_cast<float>(_slot) + 0.5f), baseLocalY, baseLocalZ};
}

void StickPieceManager::AddSingleAlternatingPieceFromWorldPosition(const glm::vec3& _spawnWorldPos) {
    AddSinglePiece(_spawnWorldPos, TakeNextSide());
}

void StickPieceManager::AddSingleAlternatingPieceInstant() { AddSinglePieceInstant(TakeNextSide()); }

void StickPieceManager::AddStickPiecesPairFromWorldPosition(const glm::vec3& _spawnWorldPos) {
    AddSinglePiece(_spawnWorldPos, true);
    AddSinglePiece(_spawnWorldPos, false);
}

void StickPieceManager::AddSinglePiece(const glm::vec3& _spawnWorldPos, bool _isRightSide) {
    engine::GameObject* prefab = stickPiecePrefab.get();
    engine::Transform* root = stickPiecesRoot.get();
    if (!prefab || !root) return;
    engine::GameObject* made = engine::Instantiate(prefab);
    made->SetActive(true);
    engine::Transform* flying = made->transform();
    flying->SetPosition(_spawnWorldPos);
    flying->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    const int s = _isRightSide ? 1 : -1;
    // The slot is taken at launch, not at landing, so pieces in the air at the same time head for
    // different slots.
    const int slot = (_isRightSide ? ++rightMaxIndex : ++leftMaxIndex);
    const glm::vec3 target = root->TransformPoint(SlotLocal(slot, s));
    const glm::vec3 start = flying->position();
    glm::vec3 dir = target - start;
    // Normalizing a zero vector would give NaN; a piece that starts on its target gets a zero
    // direction and takes the fallback below.
    dir = glm::length(dir) > 0.00001f ? glm::normalize(dir) : glm::vec3(0.f);
    glm::vec3 side = glm::cross(dir, glm::vec3(0.f, 1.f, 0.f));
    // The cross product vanishes when the flight is straight up or down, so the root's right axis
    // then serves as the sideways direction.
    side = glm::dot(side, side) < 0.0001f ? glm::normalize(root->right()) : glm::normalize(side);
    // The middle of the path is pushed sideways, opposite ways for the two sides. From (0,0,0) to
    // (0,0,4) with an offset of 1.5, side is (-1,0,0): a right piece passes (-1.5,0,2) and a left
    // one (1.5,0,2).
    const glm::vec3 control = start + (target - start) * 0.5f + side * pieceFlySideOffset * static_cast<float>(s);
    engine::Ref<StickPieceManager> self(this);
    engine::Ref<engine::Transform> pieceRef(flying);
    // Shared by the two callbacks below. It has to be true before Land runs, because Land kills
    // the piece's tweens and the kill callback destroys a piece that has not landed.
    auto landed = std::make_shared<bool>(false);
    tween::DORotate(flying, flying->eulerAngles() + glm::vec3(360.f), pieceFlyDuration, tween::RotateMode::WorldAxisAdd)
        .SetEase(pieceRotateEase)
        .SetLink(gameObject());
    tween::DOPath(flying, {start, control, target}, pieceFlyDuration, tween::PathType::CatmullRom, 10)
        .SetEase(pieceFlyEase)
        .SetLink(gameObject())
        .OnComplete([self, pieceRef, slot, _isRightSide, landed] {
            *landed = true;
            if (self && pieceRef) self->Land(pieceRef.get(), slot, _isRightSide);
        })
        // A flight cut short (the stick gone with its level) takes its piece along: it flies
        // outside the stick and would stay behind in the scene.
        .OnKill([pieceRef, landed] {
            if (!*landed && pieceRef) engine::Destroy(pieceRef->gameObject());
        });
}

void StickPieceManager::Land(engine::Transform* _piece, int _slot, bool _isRightSide) {
    engine::Transform* root = stickPiecesRoot.get();
    if (!root) return;
    // Stops what is left of the rotation, which would otherwise keep turning the piece after it is
    // set straight.
    tween::Kill(_piece);
    _piece->SetParent(root, false);
    // The flight aimed at a world point fixed at launch; placing the piece by its slot again
    // corrects for a stick that has moved since.
    _piece->SetLocalPosition(SlotLocal(_slot, _isRightSide ? 1 : -1));
    _piece->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    // Right pieces join at the back and left ones at the front, the outer ends where UpdateEndCaps
    // looks.
    if (_isRightSide) rightPieces.emplace_back(_piece);
    else leftPieces.insert(leftPieces.begin(), engine::Ref<engine::Transform>(_piece));
    UpdateEndCaps();
    for (engine::Renderer* renderer : _piece->gameObject()->GetComponentsInChildren<engine::Renderer>())
        if (renderer->enabled()) StartTemporaryColorEffect(renderer);
    tween::DOPunchScale(_piece, stickPiecePunchScaleVector, stickPiecePunchScaleDuration, 10, 1.f)
        .SetEase(stickPiecePunchScaleEase)
        .SetLink(_piece->gameObject());
}

void StickPieceManager::StartTemporaryColorEffect(engine::Renderer* _renderer) {
    if (!_renderer) return;
    std::shared_ptr<engine::Material> fallback = _pieceDefaultMaterial;
    // Without a default material from the sample piece, the renderer's current one is the look to
    // return to.
    if (!fallback) fallback = _renderer->sharedMaterial();
    if (!fallback) return;
    // The flash runs on a private copy, since colouring the shared material would tint the other
    // renderers that use it.
    auto flash = std::make_shared<engine::Material>(*fallback);
    _renderer->SetSharedMaterial(flash);
    const char* property = ColorProperty(*flash);
    if (property) flash->SetColor(property, stickPieceColor);
    const glm::vec4 target = ReadColor(*fallback);
    // The copy goes with the tween's end, the renderer back on the shared look.
    engine::Ref<engine::Renderer> renderer(_renderer);
    auto restore = [renderer, fallback] {
        if (engine::Renderer* r = renderer.get()) r->SetSharedMaterial(fallback);
    };
    const std::string animated = property ? property : "_Color";
    if (loopEffectActive) {
        // The tween gets a bare pointer, so the completion callback also captures flash to keep
        // the copy alive while it is being animated. The lower bound of 0.01 keeps a zero duration
        // out of the tween.
        tween::DOColor(flash.get(), target, animated, std::max(0.01f, stickPieceColorLoopDuration))
            .SetLoops(stickPieceColorLoopCount, tween::LoopType::Yoyo)
            .SetLink(gameObject())
            .OnComplete([restore, flash] { restore(); });
        return;
    }
    tween::DOColor(flash.get(), target, animated, std::max(0.01f, colorFixDuration))
        .SetEase(colorFixEase)
        .SetDelay(colorEffectDelay)
        .SetUpdate(true)
        .SetLink(gameObject())
        .OnComplete([restore, flash] { restore(); });
}

// Same slots and lists as a flown piece, but without path, flash or punch, so many can be added in
// one frame.
void StickPieceManager::AddSinglePieceInstant(bool _isRightSide) {
    engine::GameObject* prefab = stickPiecePrefab.get();
    engine::Transform* root = stickPiecesRoot.get();
    if (!prefab || !root) return;
    engine::GameObject* made = engine::Instantiate(prefab, root);
    made->SetActive(true);
    const int slot = (_isRightSide ? ++rightMaxIndex : ++leftMaxIndex);
    made->transform()->SetLocalPosition(SlotLocal(slot, _isRightSide ? 1 : -1));
    made->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (_isRightSide) rightPieces.emplace_back(made->transform());
    else leftPieces.insert(leftPieces.begin(), engine::Ref<engine::Transform>(made->transform()));
    UpdateEndCaps();
}

void StickPieceManager::UpdateEndCaps() {
    engine::Transform* root = stickPiecesRoot.get();
    if (!root) return;
    // The cap sits at the centre of the outermost piece on its side; a side without pieces leaves
    // its cap where it is.
    if (leftEndCap && !leftPieces.empty() && leftPieces.front()) {
        leftEndCap->SetParent(root, false);
        leftEndCap->SetLocalPosition({leftPieces.front()->localPosition().x, baseLocalY, baseLocalZ});
    }
    if (rightEndCap && !rightPieces.empty() && rightPieces.back()) {
        rightEndCap->SetParent(root, false);
        rightEndCap->SetLocalPosition({rightPieces.back()->localPosition().x, baseLocalY, baseLocalZ});
    }
}

void StickPieceManager::NudgeStickLeftByHalfPiece(float _duration, tween::Ease _ease) {
    engine::Transform* root = stickPiecesRoot.get();
    if (!root) return;
    // With sides that started level, 3 pieces of 0.4 put two on the right and one on the left: the
    // stick spans -0.4 to 0.8 with its middle at 0.2, and half a piece to the left is just that
    // 0.2.
    tween::DOLocalMoveX(root, root->localPosition().x - 0.5f * pieceLength, _duration)
        .SetEase(_ease)
        .SetLink(gameObject());
}

void StickPieceManager::FixPoleParents() {
    // Detached with its world pose kept, so the holder stays in place when the stick is lifted;
    // OnDestroy removes it later.
    if (auto* holder = stickHolder.get()) holder->transform()->SetParent(nullptr, true);
    if (auto* pole = insidePole.get())
        tween::DOLocalMoveY(pole, -3.1f, stickHolderInsideMoveDuration)
            .SetEase(stickHolderInsideMoveEase)
            .SetLink(gameObject());
}

}  // namespace Vexa::Game::Components::Sticks
