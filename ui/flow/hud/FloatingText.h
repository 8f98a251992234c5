// A pooled world-space damage number: pops up, hops sideways and fades out, then goes back to
// the pool it was handed out from.
#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "core/IPoolable.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Components::FloatingText {

class FloatingText : public engine::Cloneable<FloatingText>, public Vexa::Game::Components::Pooling::IPoolable {
public:
    static constexpr float ScaleInSeconds = 0.3f;
    static constexpr float HoldSeconds = 0.5f;
    static constexpr float LeaveSeconds = 0.4f;

    void Setup(float _damage, bool _isCritical, const glm::vec3& _worldPosition, std::optional<glm::vec4> _rarityColor,
               const std::string& _poolIdToReturn);
    void PlayAnimation();
    void KillAllTweens();
    void ReturnToPool();

    const std::string& PoolId() const override { return poolId; }
    void SetPoolId(std::string id) override { poolId = std::move(id); }
    void OnGetFromPool() override {}
    void OnReturnToPool() override;

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Canvas> canvas;
    glm::vec4 normalColor{1.f, 1.f, 1.f, 1.f};
    glm::vec4 criticalColor{1.f, 0.5f, 0.f, 1.f};
    glm::vec3 positionOffset{0.f, 1.5f, -1.f};
    float fontSize = 36.f;  // of the text made when the object has none of its own

    void Awake() override;

    bool operator==(const FloatingText&) const = default;

private:
    engine::Transient<std::string> poolId;
    engine::Transient<std::string> poolIdToReturn;
    engine::Transient<tween::Tween> scaleTween, jumpTween, fadeTween, rotationTween;
};

}  // namespace Vexa::Game::UI::Components::FloatingText
