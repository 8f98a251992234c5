// The pole the squad carries through a rail-slide zone, built from equal pieces laid side by side
// along the pieces root's local x, alternately right and left of the centre so the stick grows
// symmetrically. A piece added in play flies from a world position to its slot; the stick's
// length (pieces x piece length) is what the rail slide measures against the rails.
#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

namespace engine {
class GameObject;
class Material;
class Renderer;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::Sticks {

class StickPieceManager final : public engine::Cloneable<StickPieceManager, engine::Behaviour> {
public:
    void AddSingleAlternatingPieceFromWorldPosition(const glm::vec3& _spawnWorldPos);
    void AddSingleAlternatingPieceInstant();
    void AddStickPiecesPairFromWorldPosition(const glm::vec3& _spawnWorldPos);
    void AddSinglePiece(const glm::vec3& _spawnWorldPos, bool _isRightSide);
    void AddSinglePieceInstant(bool _isRightSide);
    void RefreshEndCaps() { UpdateEndCaps(); }
    void UpdateEndCaps();
    void NudgeStickLeftByHalfPiece(float _duration, tween::Ease _ease);
    void FixPoleParents();
    void SetStickPiecePrefab(engine::GameObject* _prefab) {
        if (_prefab) stickPiecePrefab = _prefab;
    }
    // Which side the next alternating piece takes, flipped by each alternating add.
    bool TakeNextSide() {
        const bool right = _nextIsRightSide;
        _nextIsRightSide = !_nextIsRightSide;
        return right;
    }

    int PieceCount() const { return static_cast<int>(rightPieces.size() + leftPieces.size()); }
    float PieceLength() const { return pieceLength; }
    float StickLength() const { return pieceLength * static_cast<float>(PieceCount()); }
    int RightMaxIndex() const { return rightMaxIndex; }
    int LeftMaxIndex() const { return leftMaxIndex; }
    const std::vector<engine::Ref<engine::Transform>>& RightPieces() const { return rightPieces; }
    const std::vector<engine::Ref<engine::Transform>>& LeftPieces() const { return leftPieces; }
    bool operator==(const StickPieceManager&) const = default;

    // Scene values.
    engine::Ref<engine::Transform> stickPiecesRoot;
    engine::Ref<engine::GameObject> stickPiecePrefab;
    engine::Ref<engine::Transform> leftEndCap, rightEndCap;
    float pieceLength = 1.f;
    float pieceFlyDuration = 0.4f;
    tween::Ease pieceFlyEase = tween::Ease::OutCubic;
    tween::Ease pieceRotateEase = tween::Ease::InQuart;
    float pieceFlySideOffset = 0.75f;
    glm::vec3 stickPiecePunchScaleVector{0.f, 1.f, 1.f};
    float stickPiecePunchScaleDuration = 1.f;
    tween::Ease stickPiecePunchScaleEase = tween::Ease::Linear;
    float stickHolderInsideMoveDuration = 0.5f;
    tween::Ease stickHolderInsideMoveEase = tween::Ease::Linear;
    // A landed piece flashes stickPieceColor: looped back and forth, or held and faded back.
    bool loopEffectActive = false;
    float stickPieceColorLoopDuration = 0.3f;
    int stickPieceColorLoopCount = 4;
    glm::vec4 stickPieceColor{1.f, 1.f, 1.f, 1.f};
    float colorEffectDelay = 0.5f;
    float colorFixDuration = 0.5f;
    tween::Ease colorFixEase = tween::Ease::Linear;
    // Its first renderer's material is every piece's default look.
    engine::Ref<engine::GameObject> piece;
    engine::Ref<engine::GameObject> stickHolder;
    engine::Ref<engine::Transform> insidePole;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    glm::vec3 SlotLocal(int _slot, int _side) const;
    void Land(engine::Transform* _piece, int _slot, bool _isRightSide);
    void StartTemporaryColorEffect(engine::Renderer* _renderer);

    engine::Transient<std::vector<engine::Ref<engine::Transform>>> rightPieces;
    engine::Transient<std::vector<engine::Ref<engine::Transform>>> leftPieces;
    engine::Transient<float> baseLocalY{0.f};
    engine::Transient<float> baseLocalZ{0.f};
    engine::Transient<int> rightMaxIndex{-1};
    engine::Transient<int> leftMaxIndex{-1};
    engine::Transient<bool> _nextIsRightSide{true};
    engine::Transient<std::shared_ptr<engine::Material>> _pieceDefaultMaterial;
};

}  // namespace Vexa::Game::Components::Sticks
