#include "platform/canvas/GraphicRaycaster.h"
#include "platform/engine/ComponentCast.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Camera.h"

namespace engine {
namespace {

// Carries the pointer's ray down the hierarchy in each node's local space, so every rect test
// is one local transform and one plane intersection, with no matrix chains.
struct Walk {
    glm::vec2 point;
    std::vector<RaycastResult>* results;
    int index = 0;

    static Ray ToLocal(const Transform* t, const Ray& parentRay) {
        const glm::quat inv = glm::inverse(t->localRotation());
        const glm::vec3 scale = t->localScale();
        const glm::vec3 safe(scale.x == 0 ? 1e-9f : scale.x, scale.y == 0 ? 1e-9f : scale.y,
                             scale.z == 0 ? 1e-9f : scale.z);
        Ray local;
        local.origin = (inv * (parentRay.origin - t->localPosition())) / safe;
        local.direction = (inv * parentRay.direction) / safe;
        return local;
    }

    // Where the ray meets the rect's plane (z = 0 locally); false when edge-on.
    static bool PlanePoint(const Ray& ray, glm::vec2& out) {
        if (std::abs(ray.direction.z) < 1e-9f) return false;
        const float k = -ray.origin.z / ray.direction.z;
        out = glm::vec2(ray.origin + ray.direction * k);
        return true;
    }

    void Visit(Transform* t, const Ray& parentRay, const Rect& parentRect, bool raycastsAllowed, bool insideMasks,
               Canvas* canvas, int order) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf()) return;
        auto* rt = ComponentCast<RectTransform>(t);
        if (rt) rt->ResolveCopiedPosition();
        const Ray ray = ToLocal(t, parentRay);
        const Rect rect = rt ? rt->RectFromParent(parentRect) : Rect{};
        glm::vec2 local;
        const bool onPlane = PlanePoint(ray, local);
        const bool inside = rt && onPlane && rect.Contains(local);

        Canvas* ownCanvas = nullptr;
        // The graphics met on the way, in order, so they are not cast again (a node with more
        // than the few kept goes over its components again).
        std::array<Graphic*, 8> graphics{};
        std::size_t graphicCount = 0;
        bool moreGraphics = false;
        for (Component* c : go->components()) {
            auto* ui = ComponentCast<UIBehaviour>(c);
            if (!ui) continue;
            switch (ui->role()) {
                case UIBehaviour::eRole::CanvasGroup: {
                    auto* group = static_cast<const CanvasGroup*>(ui);
                    if (!group->enabled()) break;
                    raycastsAllowed = group->ignoreParentGroups() ? group->blocksRaycasts()
                                                                  : raycastsAllowed && group->blocksRaycasts();
                    break;
                }
                case UIBehaviour::eRole::RectMask:
                    if (ui->enabled()) insideMasks = insideMasks && inside;
                    break;
                case UIBehaviour::eRole::Canvas:
                    if (ui->enabled()) ownCanvas = static_cast<Canvas*>(ui);
                    break;
                case UIBehaviour::eRole::Graphic:
                    if (graphicCount < graphics.size()) graphics[graphicCount++] = static_cast<Graphic*>(ui);
                    else moreGraphics = true;
                    break;
                case UIBehaviour::eRole::Other: break;
            }
        }
        if (ownCanvas) {
            canvas = ownCanvas;
            if (ownCanvas->overrideSorting()) order = ownCanvas->sortingOrder();
        }
        auto offer = [&](Graphic* g) {
            const int depth = index++;
            if (!inside || !raycastsAllowed || !insideMasks || !g->raycastTarget() || !g->isActiveAndEnabled()) return;
            if (!g->Raycast(point)) return;
            results->push_back({go, g, canvas, order, depth, point});
        };
        if (moreGraphics) {
            for (Component* c : go->components()) {
                auto* ui = ComponentCast<UIBehaviour>(c);
                if (ui && ui->role() == UIBehaviour::eRole::Graphic) offer(static_cast<Graphic*>(ui));
            }
        } else {
            for (std::size_t k = 0; k < graphicCount; ++k) offer(graphics[k]);
        }
        for (int i = 0; i < t->childCount(); ++i)
            Visit(t->GetChild(i), ray, rect, raycastsAllowed, insideMasks, canvas, order);
    }
};

}  // namespace

void GraphicRaycaster::RaycastAll(const glm::vec2& screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    Walk walk{screenPoint, &results, 0};
    // The canvases are roots, so each is its own root canvas; the main camera is looked up once.
    const Camera* mainCamera = nullptr;
    bool mainLooked = false;
    auto eventCamera = [&](const Canvas* root) -> const Camera* {
        if (root->renderMode() != Canvas::RenderMode::WorldSpace) return nullptr;
        if (root->worldCamera()) return root->worldCamera();
        if (!mainLooked) mainCamera = Camera::main(), mainLooked = true;
        return mainCamera;
    };
    for (Canvas* canvas : Canvas::allRootCanvases()) {
        Transform* t = canvas->transform();
        Ray ray;
        if (const Camera* camera = eventCamera(canvas)) {
            ray = camera->ScreenPointToRay(glm::vec3(screenPoint, 0.f));
        } else {
            ray.origin = glm::vec3(screenPoint, t->position().z - 1.f);
            ray.direction = glm::vec3(0.f, 0.f, 1.f);
        }
        // Into the space of the canvas's parent, where the walk starts.
        Rect parentRect;
        bool allowed = true;
        if (Transform* parent = t->parent()) {
            const glm::mat4 toLocal = parent->worldToLocalMatrix();
            ray.origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.f));
            ray.direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.f));
            if (auto* parentRt = ComponentCast<RectTransform>(parent)) parentRect = parentRt->rect();
            allowed = CanvasGroup::AllowsRaycasts(parent->gameObject());  // groups above the canvas still count
        }
        walk.Visit(t, ray, parentRect, allowed, true, canvas, canvas->sortingOrder());
    }
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}

RaycastResult GraphicRaycaster::RaycastTop(const glm::vec2& screenPoint) {
    std::vector<RaycastResult> results;
    RaycastAll(screenPoint, results);
    return results.empty() ? RaycastResult{} : results.front();
}

}  // namespace engine
