#include "ui/flow/hud/WorldLabelGuard.h"

#include "ui/flow/hud/TextInk.h"

#include <functional>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/FontMetrics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Screen.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Vexa::Game::UI::Components::FloatingText {
namespace {

using Area = Vexa::Game::UI::ScreenBox;

// The screens' texts seen now, in screen pixels; gathered once a frame for every label.
const std::vector<Area>& ScreenTexts() {
    static std::vector<Area> texts;
    static int frame = -1;
    if (frame == engine::Time::frameCount()) return texts;
    frame = engine::Time::frameCount();
    texts.clear();
    std::function<void(const engine::Transform*)> walk = [&](const engine::Transform* t) {
        const engine::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
        if (const auto* text = go->GetComponent<engine::Text>();
            rect != nullptr && text != nullptr && text->isActiveAndEnabled() && !text->text().empty() &&
            text->color().a * engine::CanvasGroup::GetEffectiveAlpha(go) > 0.05f) {
            Area box;
            for (const glm::vec3& corner : rect->GetWorldCorners())
                box.Add(engine::RectTransformUtility::WorldToScreenPoint(nullptr, corner));
            const float perUnit = rect->rect().width > 0 ? (box.high.x - box.low.x) / rect->rect().width : 1.f;
            texts.push_back(Vexa::Game::UI::TextInk(*text, box, perUnit));
        }
        for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    for (const engine::Canvas* canvas : engine::Canvas::allRootCanvases())
        if (canvas->renderMode() != engine::Canvas::RenderMode::WorldSpace) walk(canvas->transform());
    return texts;
}

// The standing labels seen, as they were last placed, by their guard.
std::vector<std::pair<const WorldLabelGuard*, Area>>& Standing() {
    static std::vector<std::pair<const WorldLabelGuard*, Area>> standing;
    return standing;
}

void Forget(const WorldLabelGuard* guard) {
    std::erase_if(Standing(), [guard](const auto& entry) { return entry.first == guard; });
}

}  // namespace

void WorldLabelGuard::Awake() {
    _group = GetComponent<engine::CanvasGroup>();
    if (_group == nullptr) _group = gameObject()->AddComponent<engine::CanvasGroup>();
    _group->SetInteractable(false);
    _group->SetBlocksRaycasts(false);
}

void WorldLabelGuard::OnDisable() {
    Forget(this);
    if (_group != nullptr) _group->SetAlpha(1.f);
    _seen = true;
}

void WorldLabelGuard::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (_group == nullptr || camera == nullptr) return;
    const float width = float(engine::Screen::width()), height = float(engine::Screen::height());
    const float margin = kMargin * width / 1080.f;
    bool seen = true;
    std::vector<Area> labels;
    std::function<void(const engine::Transform*)> walk = [&](const engine::Transform* t) {
        const engine::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
        if (const auto* text = go->GetComponent<engine::Text>();
            rect != nullptr && text != nullptr && text->isActiveAndEnabled() && !text->text().empty()) {
            Area box;
            bool front = true;
            for (const glm::vec3& corner : rect->GetWorldCorners()) {
                const glm::vec3 p = camera->WorldToScreenPoint(corner);
                front = front && p.z > camera->nearClipPlane();
                box.Add(glm::vec2(p));
            }
            if (front) {
                const float perUnit = rect->rect().width > 0 ? (box.high.x - box.low.x) / rect->rect().width : 0.f;
                labels.push_back(Vexa::Game::UI::TextInk(*text, box, perUnit));
            }
        }
        for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    walk(transform());
    // The camera may move after this in the frame: the room kept grows by the last frame's move.
    Area all;
    for (const Area& label : labels) {
        all.Add(label.low);
        all.Add(label.high);
    }
    glm::vec2 moved(0.f);
    if (!labels.empty() && static_cast<const glm::vec2&>(_lastLow) != glm::vec2(1e9f))
        moved = glm::abs(all.low - static_cast<const glm::vec2&>(_lastLow));
    _lastLow = labels.empty() ? glm::vec2(1e9f) : all.low;
    const glm::vec2 room = glm::vec2(margin) + moved;
    const Area screen{room, {width - room.x, height - room.y}};
    for (Area label : labels) {
        // Wholly off the screen it is not drawn anyway; partly, the edge would cut it.
        if (!label.Meets(Area{{0.f, 0.f}, {width, height}})) continue;
        if (label.low.x < screen.low.x || label.low.y < screen.low.y || label.high.x > screen.high.x ||
            label.high.y > screen.high.y) {
            seen = false;
            break;
        }
        label.low -= glm::vec2(margin);
        label.high += glm::vec2(margin);
        for (const Area& text : ScreenTexts())
            if (text.Meets(label)) {
                seen = false;
                break;
            }
        if (givesWay)
            for (const auto& [guard, standing] : Standing())
                if (guard != this && standing.Meets(label)) {
                    seen = false;
                    break;
                }
        if (!seen) break;
    }
    if (!givesWay) {
        Forget(this);
        if (seen)
            for (const Area& label : labels) Standing().emplace_back(this, label);
    }
    if (seen != _seen) {
        _seen = seen;
        _group->SetAlpha(seen ? 1.f : 0.f);
    }
}

}  // namespace Vexa::Game::UI::Components::FloatingText
