/*
 * Keeps every living canvas in one process-wide list and those that may be shown in a second, and
 * lays root screen-space canvases over the screen. Awake, OnEnable, the render mode and scale
 * setters, a screen change and the CanvasScaler methods lower down lead to Canvas::Refresh, which
 * asks an enabled scaler for the factor before it sizes the rect. Whether a canvas is a root is
 * cached against tree-change counters, and rootCanvas, renderOrder and Refresh build on that
 * answer. Removal from either list moves the last entry into the gap, so neither has a dependable
 * order.
 */
#include "platform/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/CanvasScaler.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/ActivityWatch.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LoopCast.h"

namespace engine {
namespace {

void ListenToScreen() {
    // The static's lambda runs on the first call alone, so however many canvases wake up, they
    // share one subscription.
    static const bool subscribed = [] {
        Screen::changed().Subscribe([] { Canvas::RefreshAll(); });
        return true;
    }();
    (void)subscribed;
}

// Never freed: canvases may outlive static destruction at process exit.
std::vector<Canvas*>& Registry() {
    static auto* registry = new std::vector<Canvas*>();
    return *registry;
}

std::vector<Canvas*>& MaybeShown() {
    static auto* list = new std::vector<Canvas*>();
    return *list;
}

std::uint64_t s_registryChanges = 0;

}  // namespace

Canvas::Canvas() : Cloneable(eRole::Canvas) {
    _registryIndex = Registry().size();
    Registry().push_back(this);
    // JoinMaybeShown returns early unless the index is kNotThere, and the field starts at 0, so it
    // must be set before the call.
    _maybeShownIndex = kNotThere;
    JoinMaybeShown();
    ++s_registryChanges;
}

Canvas::~Canvas() {
    auto& registry = Registry();
    Canvas* last = registry.back();
    // The last entry fills the gap and takes over its index: with A, B, C at 0, 1, 2, destroying A
    // leaves C at 0 and B at 1. When this canvas is itself the last, the write changes nothing and
    // the pop removes it.
    registry[_registryIndex] = last;
    last->_registryIndex = _registryIndex;
    registry.pop_back();
    LeaveMaybeShown();
    ++s_registryChanges;
}

void Canvas::JoinMaybeShown() {
    if (_maybeShownIndex != kNotThere) return;
    _maybeShownIndex = MaybeShown().size();
    MaybeShown().push_back(this);
}

void Canvas::LeaveMaybeShown() {
    if (_maybeShownIndex == kNotThere) return;
    auto& list = MaybeShown();
    Canvas* last = list.back();
    list[_maybeShownIndex] = last;
    last->_maybeShownIndex = _maybeShownIndex;
    list.pop_back();
    // Must come after the swap: a canvas that was last in the list has just written its old index
    // back to itself.
    _maybeShownIndex = kNotThere;
}

void Canvas::ActivityChanged(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    for (Component* part : go->components())
        if (auto* canvas = ComponentCast<Canvas>(part)) canvas->JoinMaybeShown();
}

const std::vector<Canvas*>& Canvas::maybeShown() {
    static const bool watching = [] {
        SetActivityWatcher(&Canvas::ActivityChanged, kCanvasActivity);
        return true;
    }();
    (void)watching;
    // The canvases of inactive objects leave the list until their object is active again.
    auto& list = MaybeShown();
    for (std::size_t i = 0; i < list.size();) {
        Canvas* c = list[i];
        GameObject* go = IsLive(c) ? c->gameObject() : nullptr;
        // A canvas without a live object stays listed, so callers still have to filter what they
        // get.
        if (go != nullptr && IsLive(go) && !go->activeInHierarchy()) {
            // Without this watch nothing would put the canvas back, as ActivityChanged is the one
            // way to rejoin after construction.
            WatchActivity(go, kCanvasActivity);
            c->LeaveMaybeShown();  // the last one takes its place
            continue;
        }
        ++i;
    }
    return list;
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (_renderMode != mode) NoteCanvasSettingChange();
    _renderMode = mode;
    Refresh();
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negation so that NaN is refused along with zero and negative numbers.
    if (!(factor > 0)) {
        Debug::LogError("Canvas.SetScaleFactor: the factor must be positive; the canvas keeps its scale", this);
        return;
    }
    // On a root screen-space canvas with an enabled CanvasScaler, Refresh replaces this value at
    // once.
    _scaleFactor = factor;
    Refresh();
}

bool Canvas::isRootCanvas() const {
    // Only the objects above and their components decide: kept while the tree is as it was, or
    // while none of them had a tree change at its own object or place (a component added or
    // destroyed, a new parent) since it was read, however the tree changed elsewhere.
    if (_rootKnownAt == TreeChanges() + 1) return _isRoot;
    if (_rootKnownAt != 0) {
        bool stands = true;
        for (const Transform* t = transform(); t && stands; t = t->parent())
            stands = t->treeChangedHereAt() <= _rootReadAt;
        if (stands) {
            // Only the known-at count moves forward. _rootReadAt stays as it is, so the root that
            // rootCanvas cached against it remains valid too.
            _rootKnownAt = TreeChanges() + 1;
            return _isRoot;
        }
    }
    // Taken before the walk, so the answer is never dated later than the tree it was read from.
    _rootReadAt = Transform::ReadChangeEpoch();
    _isRoot = true;
    for (const Transform* p = transform()->parent(); p && _isRoot; p = p->parent())
        for (Component* c : p->gameObject()->components())
            if (IsLive(c) && LoopCast<Canvas>(c)) {
                _isRoot = false;
                break;
            }
    _rootKnownAt = TreeChanges() + 1;
    return _isRoot;
}

Canvas* Canvas::rootCanvas() const {
    if (isRootCanvas()) return const_cast<Canvas*>(this);
    // Nothing above changed since the root was found (see isRootCanvas): it is the same.
    if (_rootFoundAt == _rootReadAt && IsLive(_root.get())) return _root;
    // Each search starts at the parent's object, so a nested canvas does not find itself again.
    const Canvas* c = this;
    while (!c->isRootCanvas()) c = c->transform()->parent()->gameObject()->GetComponentInParent<Canvas>();
    _root = const_cast<Canvas*>(c);
    _rootFoundAt = _rootReadAt;
    return _root;
}

// Climbs to the nearest canvas that is a root or overrides sorting. A nested canvas of order 5
// under a root of order 2 draws at 2, or at 5 once its override is set.
int Canvas::renderOrder() const {
    const Canvas* c = this;
    while (!c->isRootCanvas() && !c->_overrideSorting)
        c = c->transform()->parent()->gameObject()->GetComponentInParent<Canvas>();
    return c->_sortingOrder;
}

Camera* Canvas::eventCamera() const {
    // Mode and camera are read from the root, so those set on a nested canvas have no effect here.
    const Canvas* root = rootCanvas();
    if (root->_renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (root->_renderMode == RenderMode::ScreenSpaceCamera) return nullptr;  // laid out as overlay
    return root->_worldCamera ? root->_worldCamera : Camera::main();
}

std::vector<Canvas*> Canvas::allRootCanvases() {
    std::vector<Canvas*> roots;
    // Those of inactive objects (the kept templates' among them) are not in the list.
    for (Canvas* c : maybeShown())
        if (IsLive(c) && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // The source list is shuffled by removals, so the order is restored from the instance ids.
    std::sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return roots;
}

const std::vector<Canvas*>& Canvas::registered() { return Registry(); }

std::uint64_t Canvas::registryChanges() { return s_registryChanges; }

void Canvas::RefreshAll() {
    // Loops over the separate vector that allRootCanvases returns, so canvases joining or leaving
    // the shared list during a Refresh do not disturb it.
    for (Canvas* c : allRootCanvases()) c->Refresh();
}

void Canvas::Awake() {
    if (Transform* t = transform()) t->MarkUi();
    ListenToScreen();
    Refresh();
}

// RefreshAll passes over canvases that are not active and enabled, so one that was off during a
// screen change catches up here.
void Canvas::OnEnable() { Refresh(); }

void Canvas::Refresh() {
    if (!gameObject() || !isRootCanvas() || _renderMode == RenderMode::WorldSpace) return;
    auto* rt = rectTransform();
    if (!rt) return;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        _scaleFactor = scaler->ComputeScaleFactor();
    // On a 2160x3840 screen with a factor of 2, the size becomes 1080x1920 units, the scale 2 and
    // the centre (1080, 1920). Both anchors sit at one point, so the size delta is the whole size.
    const glm::vec2 screen{float(Screen::width()), float(Screen::height())};
    rt->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    rt->SetLocalScale(glm::vec3(_scaleFactor, _scaleFactor, 1.f));
    rt->SetAnchorMin(glm::vec2(0.f));
    rt->SetAnchorMax(glm::vec2(0.f));
    rt->SetPivot(glm::vec2(0.5f));
    rt->SetSizeDelta(screen / _scaleFactor);
    rt->SetPosition(glm::vec3(screen * 0.5f, 0.f));
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    _mode = mode;
    Apply();
}

void CanvasScaler::SetReferenceResolution(const glm::vec2& size) {
    // ComputeScaleFactor divides by both sides and takes a logarithm, so zero, negative and NaN
    // sides are kept out.
    if (!(size.x > 0 && size.y > 0)) {
        Debug::LogError(
            "CanvasScaler.SetReferenceResolution: both sides must be positive; the scaler keeps its reference", this);
        return;
    }
    _reference = size;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = std::clamp(match, 0.f, 1.f);
    Apply();
}

void CanvasScaler::SetScaleFactor(float factor) {
    if (!(factor > 0)) {
        Debug::LogError("CanvasScaler.SetScaleFactor: the factor must be positive; the scaler keeps its factor", this);
        return;
    }
    _scaleFactor = factor;
    Apply();
}

float CanvasScaler::ComputeScaleFactor() const {
    if (_mode == ScaleMode::ConstantPixelSize) return _scaleFactor;
    const float logW = std::log2(float(Screen::width()) / _reference.x);
    const float logH = std::log2(float(Screen::height()) / _reference.y);
    return std::exp2(logW + (logH - logW) * _match);
}

void CanvasScaler::OnEnable() { Apply(); }

void CanvasScaler::Apply() {
    // Setters may run before the scaler is on an object. The value is then only stored, and is
    // used at the canvas's next Refresh.
    if (!gameObject()) return;
    if (auto* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

}  // namespace engine
