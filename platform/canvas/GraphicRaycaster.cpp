#include "platform/canvas/GraphicRaycaster.h"
#include "platform/engine/ComponentCast.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TreeChanges.h"

namespace engine {
namespace {

// The note of a subtree (see Transform::HitTestNote), worked out again once dropped. A walk
// counts the graphics of active objects and takes a copy's anchored position on its way, so
// working a note out does both as the walk would; a subtree with no target then need not be
// walked at all.
const Transform::HitTestNote& Note(Transform* t) {
    Transform::HitTestNote& note = t->hitTestNote();
    if (note.valid) return note;
    int graphics = 0, parts = 0;
    bool targets = false;
    GameObject* go = t->gameObject();
    note.rect = ComponentCast<RectTransform>(t);
    if (go->activeSelf()) {
        if (note.rect) note.rect->ResolveCopiedPosition();
        for (Component* c : go->components()) {
            auto* ui = ComponentCast<UIBehaviour>(c);
            if (!ui || ui->role() == UIBehaviour::eRole::Other) continue;
            if (parts >= 0 && parts < Transform::HitTestNote::kKeptParts) note.part[parts++] = ui;
            else parts = -1;
            if (ui->role() != UIBehaviour::eRole::Graphic) continue;
            ++graphics;
            targets = targets || static_cast<const Graphic*>(ui)->raycastTarget();
        }
        for (Transform* child : t->children()) {
            const Transform::HitTestNote& below = Note(child);
            graphics += below.graphics;
            targets = targets || below.targets;
        }
    }
    note.valid = true;
    note.graphics = graphics;
    note.targets = targets;
    note.parts = parts;
    return note;
}

// Carries the pointer's ray down the hierarchy in each node's local space, so every rect test
// is one local transform and one plane intersection, with no matrix chains.
struct Walk {
    glm::vec2 point;
    std::vector<RaycastResult>* results;
    int index = 0;
    bool inWorld = false;  // the root walked is a canvas in the world
    // The last camera's ray through the point: the world's canvases mostly share one camera.
    const Camera* rayCamera = nullptr;
    Ray cameraRay{};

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
        // Nothing below can be hit: only its graphics' draw places count.
        const Transform::HitTestNote& note = Note(t);
        if (!note.targets) {
            index += note.graphics;
            return;
        }
        RectTransform* rt = note.rect;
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
        // The parts the note keeps, or every component for an object with more.
        const std::size_t count = note.parts >= 0 ? std::size_t(note.parts) : go->components().size();
        for (std::size_t p = 0; p < count; ++p) {
            UIBehaviour* ui = note.parts >= 0 ? note.part[p] : ComponentCast<UIBehaviour>(go->components()[p]);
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
        for (Transform* child : t->children()) {
            if (!child->gameObject()->activeSelf()) continue;
            const Transform::HitTestNote& held = child->hitTestNote();
            if (const Transform::HitTestNote& below = held.valid ? held : Note(child); !below.targets) {
                index += below.graphics;
                continue;
            }
            Visit(child, ray, rect, raycastsAllowed, insideMasks, canvas, order);
        }
    }
};

}  // namespace

namespace {

// Walks one root canvas: its graphics under the point go to the walk's results.
void WalkRoot(Walk& walk, Canvas* canvas, const Camera*& mainCamera, bool& mainLooked) {
    Transform* t = canvas->transform();
    if (const Transform::HitTestNote& note = Note(t); !note.targets) {
        walk.index += note.graphics;
        return;
    }
    Ray ray;
    // A root canvas's camera, without looking up its root again: only world-space ones have one.
    const Camera* camera = nullptr;
    walk.inWorld = canvas->renderMode() == Canvas::RenderMode::WorldSpace;
    if (walk.inWorld) {
        if (!canvas->worldCamera() && !mainLooked) mainCamera = Camera::main(), mainLooked = true;
        camera = canvas->worldCamera() ? canvas->worldCamera() : mainCamera;
    }
    if (camera) {
        if (camera != walk.rayCamera) {
            walk.cameraRay = camera->ScreenPointToRay(glm::vec3(walk.point, 0.f));
            walk.rayCamera = camera;
        }
        ray = walk.cameraRay;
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

// The root canvases in creation order, each with the canvases nested in it (whose own sorting
// order may rank its hits), and the roots of the screens and of the world apart, kept until the
// tree, the canvases or a canvas setting change. Orders and sorting overrides are read at each hit
// test.
struct RootCanvases {
    std::uint64_t changes = ~std::uint64_t{0};
    std::uint64_t uiChanges = ~std::uint64_t{0};
    std::uint64_t canvases = ~std::uint64_t{0};
    std::uint64_t settings = ~std::uint64_t{0};  // for the roots' modes
    std::vector<Canvas*> roots;
    std::vector<std::vector<Canvas*>> nested;
    std::vector<std::size_t> ofScreen, ofWorld;  // the roots' places, the screens' and the world's
    std::vector<const Canvas*> shown;            // the live and shown canvases, by address
    std::uint64_t built = 0;                     // counts the times the roots were found again
};

// Whether the live and shown canvases are those the roots were found among. A tree change outside
// every UI transform (a world object shown, hidden, made or destroyed) can change which canvases
// are shown, but not which is a root nor under which root a nested one lies: a canvas entering or
// leaving the line above another is a change at a UI transform.
bool SameShown(const RootCanvases& kept) {
    std::size_t count = 0;
    for (Canvas* c : Canvas::maybeShown()) {
        if (!IsLive(c) || !c->isActiveAndEnabled()) continue;
        if (++count > kept.shown.size() || !std::binary_search(kept.shown.begin(), kept.shown.end(), c)) return false;
    }
    return count == kept.shown.size();
}

const RootCanvases& Roots() {
    static RootCanvases kept;
    if (kept.canvases == Canvas::registryChanges() && kept.settings == CanvasSettingChanges()) {
        if (kept.changes == TreeChanges()) return kept;
        if (kept.uiChanges == UiTreeChanges() && SameShown(kept)) {
            kept.changes = TreeChanges();
            return kept;
        }
    }
    kept.changes = TreeChanges();
    kept.uiChanges = UiTreeChanges();
    kept.canvases = Canvas::registryChanges();
    kept.settings = CanvasSettingChanges();
    ++kept.built;
    // One pass over the canvases that may be shown (those in inactive templates are left out):
    // the live and shown ones, roots in creation order as allRootCanvases gives them.
    kept.roots.clear();
    static std::vector<Canvas*> inner;
    inner.clear();
    for (Canvas* c : Canvas::maybeShown()) {
        if (!IsLive(c) || !c->isActiveAndEnabled()) continue;
        (c->isRootCanvas() ? kept.roots : inner).push_back(c);
    }
    kept.shown.assign(kept.roots.begin(), kept.roots.end());
    kept.shown.insert(kept.shown.end(), inner.begin(), inner.end());
    std::sort(kept.shown.begin(), kept.shown.end());
    std::sort(kept.roots.begin(), kept.roots.end(),
              [](const Canvas* a, const Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    kept.nested.resize(kept.roots.size());
    for (std::vector<Canvas*>& nested : kept.nested) nested.clear();  // their room is kept
    // Only a canvas that is on and shown ranks hits.
    for (Canvas* nested : inner) {
        const auto at = std::find(kept.roots.begin(), kept.roots.end(), nested->rootCanvas());
        if (at != kept.roots.end()) kept.nested[std::size_t(at - kept.roots.begin())].push_back(nested);
    }
    kept.ofScreen.clear();
    kept.ofWorld.clear();
    for (std::size_t i = 0; i < kept.roots.size(); ++i)
        (kept.roots[i]->renderMode() == Canvas::RenderMode::WorldSpace ? kept.ofWorld : kept.ofScreen).push_back(i);
    return kept;
}

// The top hits of the screen's root canvases (no camera, no parent) at the points asked lately,
// each kept until the tree below a canvas changes (its top transform's tree mark: all of such a
// root's tree is below it, so the world's objects and labels coming and going leave it), a canvas
// setting or the canvases change, or something in the canvas moves (its top transform then has a
// later hit-test epoch). The world's canvases move with the camera and are walked each time.
struct KeptHit {
    glm::vec2 point{0.f};
    std::uint64_t tree = 0, settings = 0, epoch = 0;  // tree: the change epoch read as it was kept
    RaycastResult top;
};
constexpr std::size_t kKeptPoints = 8;
struct KeptHits {
    std::vector<KeptHit> hits;
    std::size_t next = 0;  // the one to replace once full
};

std::unordered_map<const Canvas*, KeptHits>& Kept() {
    static std::unordered_map<const Canvas*, KeptHits> kept;
    static std::uint64_t canvases = ~std::uint64_t{0};
    if (canvases != Canvas::registryChanges()) {
        kept.clear();
        canvases = Canvas::registryChanges();
    }
    return kept;
}

bool Keepable(const Canvas* root) {
    return root->renderMode() != Canvas::RenderMode::WorldSpace && root->transform()->parent() == nullptr;
}

// Whether what moved below t since a top hit was kept (t itself marked moved since) leaves that
// hit as it was: each move lies inside a subtree that holds no target, which cannot be hit
// wherever it stands, nor change where anything outside it is. A transform that moved itself (or
// changed its looks) since, with a target at or below it, may have.
bool MovesMissTargets(const Transform* t, std::uint64_t changeEpoch, std::uint64_t hitEpoch) {
    if (const Transform::HitTestNote& note = t->hitTestNote(); note.valid && !note.targets) return true;
    if (t->changedHereAt() > changeEpoch) return false;
    for (const Transform* child : t->children())
        if (child->hitTestNote().movedAt > hitEpoch && !MovesMissTargets(child, changeEpoch, hitEpoch)) return false;
    return true;
}

// Stamped: a kept hit found to stand after moves takes the epochs of now, so the same moves are
// not looked over again; the hit test then starts a new epoch, as after keeping one.
bool KeptTop(const Canvas* root, const glm::vec2& point, RaycastResult& top, bool& stamped) {
    if (!Keepable(root)) return false;
    auto& kept = Kept();
    const auto at = kept.find(root);
    if (at == kept.end()) return false;
    const Transform* t = root->transform();
    const std::uint64_t moved = t->hitTestNote().movedAt;
    const std::uint64_t tree = t->treeChangedAt();
    for (KeptHit& k : at->second.hits)
        if (k.point == point && tree <= k.tree && k.settings == CanvasSettingChanges() &&
            (moved <= k.epoch || MovesMissTargets(t, k.tree, k.epoch))) {
            if (moved > k.epoch) {
                k.tree = Transform::ReadChangeEpoch();
                k.epoch = Transform::HitTestEpoch();
                stamped = true;
            }
            top = k.top;
            return true;
        }
    return false;
}

bool KeepTop(const Canvas* root, const glm::vec2& point, const RaycastResult& top) {
    if (!Keepable(root)) return false;
    KeptHits& kept = Kept()[root];
    const KeptHit hit{point, Transform::ReadChangeEpoch(), CanvasSettingChanges(), Transform::HitTestEpoch(), top};
    for (KeptHit& k : kept.hits)
        if (k.point == point) {
            k = hit;
            return true;
        }
    if (kept.hits.size() < kKeptPoints) kept.hits.push_back(hit);
    else kept.hits[kept.next++ % kKeptPoints] = hit;
    return true;
}

// The top hit of the screens' canvases at the point asked last, with the epochs it was found at:
// it stands while the roots found are the same, no canvas setting changed and no screen root
// changed below it (its tree, or a move that may reach a target: see KeptTop), however the
// world's objects and canvases moved or came and went. Found only where every screen root that
// can be hit keeps its top hit (no parent above it).
struct ScreenAnswer {
    bool valid = false;
    glm::vec2 point{0.f};
    std::uint64_t roots = 0, settings = 0, canvases = 0;
    std::uint64_t changeEpoch = 0, hitEpoch = 0;
    RaycastResult hit;
};

// The answers at the points asked lately.
ScreenAnswer& ScreensAnswer(const glm::vec2& point) {
    static std::array<ScreenAnswer, kKeptPoints> answers;
    static std::size_t next = 0;
    for (ScreenAnswer& a : answers)
        if (a.valid && a.point == point) return a;
    for (ScreenAnswer& a : answers)
        if (!a.valid) return a;
    return answers[next++ % kKeptPoints];
}

// Whether the answer stands; one standing after moves takes the epochs of now (the hit test then
// starts a new epoch).
bool ScreensStand(ScreenAnswer& a, const glm::vec2& point, const RootCanvases& roots, bool& stamped) {
    if (!a.valid || a.point != point || a.roots != roots.built || a.settings != CanvasSettingChanges() ||
        a.canvases != Canvas::registryChanges())
        return false;
    bool moved = false;
    for (const std::size_t i : roots.ofScreen) {
        const Canvas* root = roots.roots[i];
        const Transform* t = root->transform();
        if (t->treeChangedAt() > a.changeEpoch) return false;
        const Transform::HitTestNote& note = t->hitTestNote();
        if (note.valid && !note.targets) continue;  // as it was: nothing in it can be hit
        if (!Keepable(root)) return false;
        if (note.movedAt > a.hitEpoch) {
            if (!MovesMissTargets(t, a.changeEpoch, a.hitEpoch)) return false;
            moved = true;
        }
    }
    if (moved) {
        a.changeEpoch = Transform::ReadChangeEpoch();
        a.hitEpoch = Transform::HitTestEpoch();
        stamped = true;
    }
    return true;
}

}  // namespace

const std::vector<Canvas*>& GraphicRaycaster::ShownRootCanvases(std::uint64_t* found) {
    const RootCanvases& roots = Roots();
    if (found != nullptr) *found = roots.built;
    return roots.roots;
}

void GraphicRaycaster::RaycastAll(const glm::vec2& screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    Walk walk{screenPoint, &results};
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
    // The same question again, with nothing it reads changed since (see TreeChanges.h): the same
    // answer. Taking a copy's anchored position during a walk counts as a change, so the counts
    // are kept as they stand after the walk.
    struct Answer {
        bool valid = false;
        glm::vec2 point{0.f};
        bool screenOnly = false;
        std::uint64_t tree = 0, places = 0, canvases = 0;
        RaycastResult hit;
    };
    static Answer last;
    if (last.valid && last.point == screenPoint && last.screenOnly == screenOnly && last.tree == TreeChanges() &&
        last.places == PlaceChanges() && last.canvases == Canvas::registryChanges())
        return last.hit;
    // The top hit is the highest sorting order, then the one drawn last; every root canvas draws
    // after the ones before it. A root's hits sort at its own order or at that of a canvas inside
    // it that overrides the sorting: roots are walked from the highest such order and the last
    // drawn, and a root that cannot beat the hit found so far is not walked.
    const RootCanvases& roots = Roots();
    // The screens asked again, nothing on them changed: their hit beats any in the world.
    ScreenAnswer& screens = ScreensAnswer(screenPoint);
    if (bool stamped = false; ScreensStand(screens, screenPoint, roots, stamped)) {
        if (stamped) Transform::NextHitTestEpoch();
        if (screenOnly || screens.hit.isValid()) return screens.hit;
    }
    bool screensKept = true;  // every screen root walked keeps its top hit
    struct Root {
        Canvas* canvas;
        std::size_t drawn;  // place in draw order
        int mostOrder;
        bool inWorld;
    };
    static std::vector<Root> order;  // kept for its room
    // The screens' roots first; the world's (the many labels) are sorted and walked only when no
    // screen's hit was found, as any screen's hit beats them all.
    const auto gather = [&](bool inWorld) {
        order.clear();
        for (const std::size_t i : inWorld ? roots.ofWorld : roots.ofScreen) {
            Canvas* root = roots.roots[i];
            // Nothing in it can be hit (a note not worked out yet is left to the walk, which takes
            // copies' places on its way, as for the roots it walks alone).
            if (const Transform::HitTestNote& note = root->transform()->hitTestNote(); note.valid && !note.targets)
                continue;
            int most = root->sortingOrder();
            for (const Canvas* nested : roots.nested[i])
                if (nested->overrideSorting()) most = std::max(most, nested->sortingOrder());
            order.push_back({root, i, most, inWorld});
        }
        std::sort(order.begin(), order.end(), [](const Root& a, const Root& b) {
            if (a.mostOrder != b.mostOrder) return a.mostOrder > b.mostOrder;
            return a.drawn > b.drawn;
        });
    };
    static std::vector<RaycastResult> results;
    Walk walk{screenPoint, &results};
    const Camera* mainCamera = nullptr;
    bool mainLooked = false;
    RaycastResult best;
    std::size_t bestDrawn = 0;
    // A screen's hit beats any in the world, then the higher order, the later drawn, the later walked.
    const auto rank = [](bool inWorld, int sortingOrder, std::size_t drawn) {
        return std::tuple(!inWorld, sortingOrder, drawn);
    };
    bool kept = false;
    for (const bool inWorld : {false, true}) {
        if (inWorld && screensKept) {
            // The screens' answer is the best found on them: kept from the epochs of now.
            screens = {true,
                       screenPoint,
                       roots.built,
                       CanvasSettingChanges(),
                       Canvas::registryChanges(),
                       Transform::ReadChangeEpoch(),
                       Transform::HitTestEpoch(),
                       best};
            kept = true;
        }
        if (inWorld && (screenOnly || (best.isValid() && !best.inWorld))) break;
        gather(inWorld);
        for (const Root& r : order) {
            if (best.isValid() &&
                rank(r.inWorld, r.mostOrder, r.drawn) < rank(best.inWorld, best.sortingOrder, bestDrawn))
                continue;
            // Only the root's own top hit can be the top of all.
            RaycastResult top;
            if (!r.inWorld && !Keepable(r.canvas)) screensKept = false;
            if (!KeptTop(r.canvas, screenPoint, top, kept)) {
                results.clear();
                walk.index = 0;
                WalkRoot(walk, r.canvas, mainCamera, mainLooked);
                for (const RaycastResult& hit : results)
                    if (!top.isValid() || hit.sortingOrder > top.sortingOrder ||
                        (hit.sortingOrder == top.sortingOrder && hit.depth > top.depth))
                        top = hit;
                kept = KeepTop(r.canvas, screenPoint, top) || kept;
            }
            if (top.isValid() && (!best.isValid() || rank(top.inWorld, top.sortingOrder, r.drawn) >
                                                         rank(best.inWorld, best.sortingOrder, bestDrawn))) {
                best = top;
                bestDrawn = r.drawn;
            }
        }
    }
    if (kept) Transform::NextHitTestEpoch();  // later moves come after what was kept
    results.clear();
    last = {true, screenPoint, screenOnly, TreeChanges(), PlaceChanges(), Canvas::registryChanges(), best};
    return best;
}

}  // namespace engine
