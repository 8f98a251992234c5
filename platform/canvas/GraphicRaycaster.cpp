#include "platform/canvas/GraphicRaycaster.h"
#include "platform/engine/ComponentCast.h"

#include <algorithm>
#include <tuple>
#include <cmath>
#include <iterator>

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
    bool inWorld = false;  // the root walked is a canvas in the world

    static Ray ToLocal(const Transform* t, const Ray& parentRay) {
        const glm::quat rotation = t->localRotation();
        const glm::vec3 scale = t->localScale();
        Ray local;
        // Most UI rects are neither turned nor scaled: the ray only moves (turning by no rotation
        // changes nothing but the sign of a zero).
        const bool unturned = rotation.w == 1.f && rotation.x == 0.f && rotation.y == 0.f && rotation.z == 0.f;
        if (unturned && scale == glm::vec3(1.f)) {
            local.origin = parentRay.origin - t->localPosition();
            local.direction = parentRay.direction;
            return local;
        }
        const glm::quat inv = glm::inverse(rotation);
        const glm::vec3 safe(scale.x == 0 ? 1e-9f : scale.x, scale.y == 0 ? 1e-9f : scale.y,
                             scale.z == 0 ? 1e-9f : scale.z);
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

        // One pass over the components: the object's groups, masks and canvas settle before its
        // graphics are tested, so the graphics are kept aside (in component order) until then.
        Canvas* ownCanvas = nullptr;
        Graphic* kept[8];
        std::size_t graphics = 0;
        std::vector<Graphic*> more;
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
                    if (graphics < std::size(kept)) kept[graphics] = static_cast<Graphic*>(ui);
                    else more.push_back(static_cast<Graphic*>(ui));
                    ++graphics;
                    break;
                case UIBehaviour::eRole::Other: break;
            }
        }
        if (ownCanvas) {
            canvas = ownCanvas;
            if (ownCanvas->overrideSorting()) order = ownCanvas->sortingOrder();
        }
        for (std::size_t k = 0; k < graphics; ++k) {
            Graphic* g = k < std::size(kept) ? kept[k] : more[k - std::size(kept)];
            const int depth = index++;
            if (!inside || !raycastsAllowed || !insideMasks || !g->raycastTarget() || !g->isActiveAndEnabled())
                continue;
            if (!g->Raycast(point)) continue;
            results->push_back({go, g, canvas, inWorld, order, depth, point});
        }
        for (int i = 0; i < t->childCount(); ++i)
            Visit(t->GetChild(i), ray, rect, raycastsAllowed, insideMasks, canvas, order);
    }
};

}  // namespace

namespace {

// Walks one root canvas: its graphics under the point go to the walk's results.
void WalkRoot(Walk& walk, Canvas* canvas, const Camera*& mainCamera, bool& mainLooked) {
    Transform* t = canvas->transform();
    Ray ray;
    // A root canvas's camera, without looking up its root again: only world-space ones have one.
    const Camera* camera = nullptr;
    walk.inWorld = canvas->renderMode() == Canvas::RenderMode::WorldSpace;
    if (walk.inWorld) {
        if (!canvas->worldCamera() && !mainLooked) mainCamera = Camera::main(), mainLooked = true;
        camera = canvas->worldCamera() ? canvas->worldCamera() : mainCamera;
    }
    if (camera) {
        ray = camera->ScreenPointToRay(glm::vec3(walk.point, 0.f));
    } else {
        ray.origin = glm::vec3(walk.point, t->position().z - 1.f);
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

}  // namespace

void GraphicRaycaster::RaycastAll(const glm::vec2& screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    Walk walk{screenPoint, &results, 0};
    const Camera* mainCamera = nullptr;
    bool mainLooked = false;
    for (Canvas* canvas : Canvas::allRootCanvases()) WalkRoot(walk, canvas, mainCamera, mainLooked);
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.inWorld != b.inWorld) return b.inWorld;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}

RaycastResult GraphicRaycaster::RaycastTop(const glm::vec2& screenPoint, bool screenOnly) {
    // The top hit is the highest sorting order, then the one drawn last; every root canvas draws
    // after the ones before it. A root's hits sort at its own order or at that of a canvas inside
    // it that overrides the sorting: roots are walked from the highest such order and the last
    // drawn, and a root that cannot beat the hit found so far is not walked.
    const std::vector<Canvas*> roots = Canvas::allRootCanvases();
    struct Root {
        Canvas* canvas;
        std::size_t drawn;  // place in draw order
        int mostOrder;
        bool inWorld;
    };
    std::vector<Root> order;
    order.reserve(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (!screenOnly || roots[i]->renderMode() != Canvas::RenderMode::WorldSpace)
            order.push_back(
                {roots[i], i, roots[i]->sortingOrder(), roots[i]->renderMode() == Canvas::RenderMode::WorldSpace});
    for (Canvas* nested : Canvas::registered()) {
        if (!IsLive(nested) || !nested->overrideSorting() || nested->isRootCanvas()) continue;
        const Canvas* root = nested->rootCanvas();
        for (Root& r : order)
            if (r.canvas == root) r.mostOrder = std::max(r.mostOrder, nested->sortingOrder());
    }
    std::sort(order.begin(), order.end(), [](const Root& a, const Root& b) {
        if (a.inWorld != b.inWorld) return b.inWorld;
        if (a.mostOrder != b.mostOrder) return a.mostOrder > b.mostOrder;
        return a.drawn > b.drawn;
    });
    std::vector<RaycastResult> results;
    Walk walk{screenPoint, &results, 0};
    const Camera* mainCamera = nullptr;
    bool mainLooked = false;
    RaycastResult best;
    std::size_t bestDrawn = 0;
    // A screen's hit beats any in the world, then the higher order, the later drawn, the later walked.
    const auto rank = [](bool inWorld, int sortingOrder, std::size_t drawn) {
        return std::tuple(!inWorld, sortingOrder, drawn);
    };
    for (const Root& r : order) {
        if (best.isValid() && rank(r.inWorld, r.mostOrder, r.drawn) < rank(best.inWorld, best.sortingOrder, bestDrawn))
            continue;
        results.clear();
        walk.index = 0;
        WalkRoot(walk, r.canvas, mainCamera, mainLooked);
        for (const RaycastResult& hit : results) {
            const auto mine = rank(hit.inWorld, hit.sortingOrder, r.drawn);
            const auto top = rank(best.inWorld, best.sortingOrder, bestDrawn);
            if (!best.isValid() || mine > top || (mine == top && hit.depth > best.depth)) {
                best = hit;
                bestDrawn = r.drawn;
            }
        }
    }
    return best;
}

}  // namespace engine
