/*
 * Shows a damage number in the world that pops up, holds, then hops aside while it fades and
 * turns, and goes back to its pool. Awake makes sure the object owns a text and a canvas, which
 * Setup then fills and places before starting the animation. The end of the rotation tween hands
 * the object to the manager under the pool id given to Setup. OnReturnToPool stops the tweens and
 * restores scale and rotation for the next use.
 */
#include "ui/flow/hud/FloatingText.h"

#include <glm/gtc/quaternion.hpp>

#include "core/FloatExtensions.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/TransformTweens.h"
#include "ui/flow/hud/FloatingTextManager.h"
#include "ui/flow/hud/WorldLabelGuard.h"

namespace Vexa::Game::UI::Components::FloatingText {

// Copies from the pool get their own text and canvas here: those two do not copy.
void FloatingText::Awake() {
    // A reference to a component on another object counts as missing, otherwise this copy would
    // write into that object's text.
    if (!text || text->gameObject() != gameObject()) {
        text = GetComponent<engine::Text>();
        if (!text) {
            text = gameObject()->AddComponent<engine::Text>();
            text->SetFontSize(fontSize);
            // Centred on the point it stands at, so it grows in place as it pops up.
            text->SetAlignment(engine::TextAlignment::MiddleCenter);
            text->SetRaycastTarget(false);
        }
    }
    if (!canvas || canvas->gameObject() != gameObject()) {
        canvas = GetComponent<engine::Canvas>();
        if (!canvas) {
            // A new canvas fits itself to the screen until it is told it stands in the world:
            // the number keeps its own rect.
            auto* rect = dynamic_cast<engine::RectTransform*>(transform());
            // Read before the canvas is added, because the new canvas changes the rect.
            const glm::vec2 size = rect != nullptr ? rect->sizeDelta() : glm::vec2(0.f);
            canvas = gameObject()->AddComponent<engine::Canvas>();
            canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
            // A hit's number gives way to the label of what it hit.
            if (GetComponent<WorldLabelGuard>() == nullptr)
                gameObject()->AddComponent<WorldLabelGuard>()->givesWay = true;
            if (rect != nullptr) {
                // With both anchors at one point, sizeDelta is the rect's full size and not an
                // addition to the parent's.
                rect->SetAnchorMin(glm::vec2(0.5f));
                rect->SetAnchorMax(glm::vec2(0.5f));
                rect->SetSizeDelta(size);
            }
        }
    }
}

void FloatingText::Setup(float _damage, bool _isCritical, const glm::vec3& _worldPosition,
                         std::optional<glm::vec4> _rarityColor, const std::string& _poolIdToReturn) {
    poolIdToReturn = _poolIdToReturn;
    if (text) {
        glm::vec4 color = text->color();
        color.a = 1.f;
        text->SetColor(color);
    }
    engine::Transform* self = transform();
    // Starts at nothing, as the animation scales it up to 1.
    self->SetLocalScale(glm::vec3(0.f));
    self->SetPosition(_worldPosition + positionOffset);
    if (engine::Camera* camera = engine::Camera::main()) {
        if (canvas) canvas->SetWorldCamera(camera);
        self->LookAt(camera->transform()->position());
        // LookAt points the forward axis at the camera, which would show the text mirrored; the
        // half turn makes it readable.
        self->SetRotation(self->rotation() * glm::angleAxis(glm::radians(180.f), glm::vec3(0.f, 1.f, 0.f)));
    }
    if (text) {
        text->SetText(Vexa::Core::Utilities::FloatExtensions::GetPrettyValue(_damage));
        // A critical hit's colour wins over the rarity colour, which in turn wins over the normal
        // one.
        text->SetColor(_isCritical ? criticalColor : _rarityColor.value_or(normalColor));
    }
    PlayAnimation();
}

void FloatingText::PlayAnimation() {
    KillAllTweens();
    engine::Transform* self = transform();
    scaleTween = tween::DOScale(self, 1.f, ScaleInSeconds).SetLink(gameObject());
    const float side = engine::Random::Range(0, 2) == 0 ? -1.f : 1.f;
    // From (2, 3, 0) the number lands at (1.5, 2, 0) or (2.5, 2, 0), depending on the side drawn.
    const glm::vec3 end = self->position() + glm::vec3(0.5f * side, -1.f, 0.f);
    jumpTween = tween::DOJump(self, end, 1.f, 1, LeaveSeconds).SetDelay(HoldSeconds).SetLink(gameObject());
    if (text) fadeTween = tween::DOFade(text.get(), 0.f, LeaveSeconds).SetDelay(HoldSeconds).SetLink(gameObject());
    // The jump, fade and rotation share one delay and one length, so returning to the pool when
    // this one completes cuts none of them short.
    rotationTween = tween::DORotate(self, glm::vec3(0.f, 0.f, 180.f), LeaveSeconds)
                        .SetDelay(HoldSeconds)
                        .SetLink(gameObject())
                        .OnComplete([this] { ReturnToPool(); });
}

// Kill(false) stops a tween where it is, without jumping to its end. Emptying the handles makes a
// repeated call harmless.
void FloatingText::KillAllTweens() {
    for (tween::Tween* t : {&scaleTween, &jumpTween, &fadeTween, &rotationTween}) {
        t->Kill(false);
        *t = tween::Tween();
    }
}

void FloatingText::ReturnToPool() {
    // Without a pool id there is nowhere to return to, and the object stays where it is.
    if (poolIdToReturn.empty()) return;
    if (FloatingTextManager* manager = FloatingTextManager::Instance())
        manager->Return<FloatingText>(poolIdToReturn, this);
}

void FloatingText::OnReturnToPool() {
    KillAllTweens();
    transform()->SetLocalScale(glm::vec3(1.f));
    // Setup turns the text only when there is a main camera, so the leaving turn has to be undone
    // here.
    transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace Vexa::Game::UI::Components::FloatingText
