#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/ComponentCast.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"

namespace engine {
namespace {

// By type slot: the types whose OnCanvasGroupChanged is the base one. Kept to the end of the process.
std::vector<bool>& DeafToCanvasGroups() {
    static auto* deaf = new std::vector<bool>();
    return *deaf;
}

// Never freed: components may outlive static destruction at process exit.
std::vector<UIBehaviour*>& Registry() {
    static auto* registry = new std::vector<UIBehaviour*>();
    return *registry;
}

// The behaviours the next children pass compares; the others have nothing new to tell.
std::vector<UIBehaviour*>& ToCompare() {
    static auto* list = new std::vector<UIBehaviour*>();
    return *list;
}

// The canvas behaviours of each watched transform.
std::unordered_map<Transform*, std::vector<UIBehaviour*>>& Watchers() {
    static auto* watchers = new std::unordered_map<Transform*, std::vector<UIBehaviour*>>();
    return *watchers;
}

}  // namespace

UIBehaviour::UIBehaviour() {
    LayoutRebuilder::queuedCount();  // joins the layout pass to the frame loop
    _registryIndex = Registry().size();
    Registry().push_back(this);
    MarkForCompare();
}

UIBehaviour::~UIBehaviour() {
    if (_toCompare) {
        auto& list = ToCompare();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    if (_watched) {
        auto& watchers = Watchers();
        if (auto it = watchers.find(_watched); it != watchers.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
            if (list.empty()) watchers.erase(it);
        }
    }
    auto& registry = Registry();
    UIBehaviour* last = registry.back();
    registry[_registryIndex] = last;
    last->_registryIndex = _registryIndex;
    registry.pop_back();
}

RectTransform* UIBehaviour::rectTransform() const {
    return gameObject() ? ComponentCast<RectTransform>(gameObject()->transform()) : nullptr;
}

void UIBehaviour::SendDidApplyAnimationProperties(GameObject* go) {
    if (!IsLive(go)) return;
    std::vector<Ref<UIBehaviour>> targets;  // a handler may destroy the others
    for (UIBehaviour* b : go->GetComponents<UIBehaviour>()) targets.emplace_back(b);
    for (auto& r : targets)
        if (UIBehaviour* b = r.get(); b && b->isActiveAndEnabled()) b->OnDidApplyAnimationProperties();
}

void UIBehaviour::MarkForCompare() {
    if (_toCompare) return;
    _toCompare = true;
    ToCompare().push_back(this);
}

void UIBehaviour::NoteLoopEntered() { MarkForCompare(); }

void UIBehaviour::HierarchyChanged(Transform* t) {
    if (auto it = Watchers().find(t); it != Watchers().end())
        for (UIBehaviour* b : it->second) b->MarkForCompare();
}

void UIBehaviour::NotifyChildrenChanges() {
    if (ToCompare().empty()) return;
    // Only the marked ones can have changed: in registry order, as a walk of every one would see them.
    std::vector<UIBehaviour*> marked;
    marked.swap(ToCompare());
    for (UIBehaviour* b : marked) b->_toCompare = false;
    std::sort(marked.begin(), marked.end(),
              [](const UIBehaviour* a, const UIBehaviour* b) { return a->_registryIndex < b->_registryIndex; });
    // The walk only reads and notes; the handlers, which may add or destroy components, run after it.
    std::vector<Ref<UIBehaviour>> changed, moved;
    for (UIBehaviour* b : marked) {
        if (!IsLive(b)) continue;
        if (!b->gameObject()) {
            b->MarkForCompare();
            continue;
        }
        Transform* t = b->gameObject()->transform();
        if (!b->_watched) {
            static const bool hooked = (Transform::SetHierarchyWatcher(&UIBehaviour::HierarchyChanged), true);
            (void)hooked;
            b->_watched = t;
            Watchers()[t].push_back(b);
            t->SetHierarchyWatched(true);
        }
        // Nothing to compare when the hierarchy around it has not changed since it last looked;
        // one inactive now is marked again when it becomes active or its hierarchy changes.
        if (b->_childrenSeen && b->_seenStamp == t->hierarchyStamp()) continue;
        if (!b->isActiveAndEnabled()) continue;
        b->_seenStamp = t->hierarchyStamp();
        if (b->_childrenSeen && b->_seenParent != t->parent()) moved.emplace_back(b);
        b->_seenParent = t->parent();
        const int n = t->childCount();
        bool same = b->_childrenSeen && int(b->_seenChildren.size()) == n;
        for (int i = 0; same && i < n; ++i) same = b->_seenChildren[i] == t->GetChild(i);
        if (same) continue;
        const bool first = !b->_childrenSeen;
        b->_seenChildren.clear();
        for (int i = 0; i < n; ++i) b->_seenChildren.push_back(t->GetChild(i));
        b->_childrenSeen = true;
        if (!first) changed.emplace_back(b);
    }
    for (auto& r : moved)
        if (UIBehaviour* b = r.get()) b->OnTransformParentChanged();
    for (auto& r : changed)
        if (UIBehaviour* b = r.get()) b->OnTransformChildrenChanged();
}

void UIBehaviour::OnCanvasGroupChanged() {
    const std::uint32_t slot = typeSlot();
    if (slot == 0) return;
    auto& deaf = DeafToCanvasGroups();
    if (slot >= deaf.size()) deaf.resize(std::size_t(slot) + 16, false);
    deaf[slot] = true;
}

bool UIBehaviour::HearsCanvasGroupChanges() const { return SlotHearsCanvasGroupChanges(typeSlot()); }

bool UIBehaviour::SlotHearsCanvasGroupChanges(std::uint32_t slot) {
    const auto& deaf = DeafToCanvasGroups();
    return slot == 0 || slot >= deaf.size() || !deaf[slot];
}

}  // namespace engine
