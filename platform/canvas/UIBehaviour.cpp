#include "platform/canvas/UIBehaviour.h"

#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"

namespace engine {
namespace {

// Never freed: components may outlive static destruction at process exit.
std::vector<UIBehaviour*>& Registry() {
    static auto* registry = new std::vector<UIBehaviour*>();
    return *registry;
}

}  // namespace

UIBehaviour::UIBehaviour() {
    LayoutRebuilder::queuedCount();  // joins the layout pass to the frame loop
    _registryIndex = Registry().size();
    Registry().push_back(this);
}

UIBehaviour::~UIBehaviour() {
    auto& registry = Registry();
    UIBehaviour* last = registry.back();
    registry[_registryIndex] = last;
    last->_registryIndex = _registryIndex;
    registry.pop_back();
}

RectTransform* UIBehaviour::rectTransform() const {
    return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

void UIBehaviour::SendDidApplyAnimationProperties(GameObject* go) {
    if (!IsLive(go)) return;
    std::vector<Ref<UIBehaviour>> targets;  // a handler may destroy the others
    for (UIBehaviour* b : go->GetComponents<UIBehaviour>()) targets.emplace_back(b);
    for (auto& r : targets)
        if (UIBehaviour* b = r.get(); b && b->isActiveAndEnabled()) b->OnDidApplyAnimationProperties();
}

void UIBehaviour::NotifyChildrenChanges() {
    // The walk only reads and notes; the handlers, which may add or destroy components, run after it.
    std::vector<Ref<UIBehaviour>> changed, moved;
    for (UIBehaviour* b : Registry()) {
        if (!IsLive(b) || !b->gameObject()) continue;
        Transform* t = b->gameObject()->transform();
        // Nothing to compare when the hierarchy around it has not changed since it last looked.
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

}  // namespace engine
