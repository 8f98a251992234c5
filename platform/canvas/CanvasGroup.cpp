#include "platform/canvas/CanvasGroup.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/ComponentCast.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

// Whether each type slot is a canvas group: 0 not yet asked, 1 a group, 2 not one. Plain bytes
// on each thread, so reading them needs no set-up check; a slot past them asks ComponentCast.
constexpr std::size_t kKeptSlots = 2048;
thread_local unsigned char groupBySlot[kKeptSlots];

// Whether the object may hold a group: a note taken while no component was added since says
// for certain when it holds none (one destroyed since only takes groups away).
bool MayHoldGroup(const GameObject* go) {
    GameObject::GroupNote& note = go->canvasGroupNote();
    if (note.at == go->componentAdds()) return note.any;
    note.at = go->componentAdds();
    note.any = false;
    for (Component* c : go->components())
        if (IsLive(c) && CanvasGroup::Of(c) != nullptr) {
            note.any = true;
            break;
        }
    return note.any;
}

// Visits the enabled groups from the object up, stopping after one that ignores its parents.
// Called for every raycast and press: it reads the components in place, with no list made.
template <typename Visit>
void ForEachGroup(const GameObject* go, const Visit& visit) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        const GameObject* object = t->gameObject();
        if (!MayHoldGroup(object)) continue;
        bool stop = false;
        for (Component* c : object->components()) {
            if (!IsLive(c)) continue;
            const CanvasGroup* g = CanvasGroup::Of(c);
            if (g == nullptr || !g->enabled()) continue;
            visit(g);
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

CanvasGroup* CanvasGroup::Of(Component* c) {
    if (c == nullptr) return nullptr;
    const std::uint32_t slot = c->typeSlot();
    if (slot == 0 || slot >= kKeptSlots) return ComponentCast<CanvasGroup>(c);
    unsigned char& kept = groupBySlot[slot];
    if (kept == 2) return nullptr;
    CanvasGroup* group = ComponentCast<CanvasGroup>(c);
    kept = group != nullptr ? 1 : 2;
    return group;
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (alpha == _alpha) return;
    _alpha = alpha;
    Changed();
}

void CanvasGroup::SetInteractable(bool value) {
    if (value == _interactable) return;
    _interactable = value;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (value == _blocksRaycasts) return;
    _blocksRaycasts = value;
    NoteCanvasSettingChange();
    Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value == _ignoreParentGroups) return;
    _ignoreParentGroups = value;
    NoteCanvasSettingChange();
    Changed();
}

float CanvasGroup::GetEffectiveAlpha(const GameObject* go) {
    float alpha = 1.f;
    ForEachGroup(go, [&](const CanvasGroup* g) { alpha *= g->alpha(); });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup* g) { allowed = allowed && g->interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup* g) { allowed = allowed && g->blocksRaycasts(); });
    return allowed;
}

namespace {

// Whether each type slot is a canvas behaviour: 0 not yet asked, 1 one, 2 not one.
thread_local unsigned char behaviourBySlot[kKeptSlots];

// The behaviours at and below an active transform that hear group changes, in the order of
// GetComponentsInChildren. A group fades every frame under a timeline clip, over screens of
// hundreds of objects: the types that cannot hear are passed by their slot, with no cast.
void CollectHearers(const Transform* t, std::vector<Ref<UIBehaviour>>& out) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (Component* c : go->components()) {
        if (!IsLive(c)) continue;
        const std::uint32_t slot = c->typeSlot();
        if (slot != 0 && slot < kKeptSlots) {
            unsigned char& kept = behaviourBySlot[slot];
            if (kept == 2 || !UIBehaviour::SlotHearsCanvasGroupChanges(slot)) continue;
            if (kept == 0) {
                UIBehaviour* b = ComponentCast<UIBehaviour>(c);
                kept = b != nullptr ? 1 : 2;
                if (b != nullptr) out.emplace_back(b);
                continue;
            }
        }
        UIBehaviour* b = ComponentCast<UIBehaviour>(c);
        if (b != nullptr && b->HearsCanvasGroupChanges()) out.emplace_back(b);
    }
    for (const Transform* child : t->children()) CollectHearers(child, out);
}

}  // namespace

void CanvasGroup::Changed() {
    if (!gameObject()) return;
    transform()->NoteChange();
    // Under a hidden object nothing below hears; a change above the group that hides or shows it
    // leaves the active objects below as they were.
    if (!IsLive(gameObject()) || !gameObject()->activeInHierarchy()) return;
    // Refs made while a copy is made are rebound to the copy's objects at its end: none is kept then.
    // A handler may destroy the others, or change this group again: the targets are a copy.
    std::vector<Ref<UIBehaviour>> targets;
    if (detail::CopyRemap::Active() != nullptr) {
        _hearerNote.valid = false;
        _hearerNote.hearers.clear();
        CollectHearers(transform(), targets);
    } else {
        const std::uint64_t epoch = Transform::ReadChangeEpoch();
        if (!_hearerNote.valid || transform()->treeChangedAt() > _hearerNote.at) {
            _hearerNote.hearers.clear();
            CollectHearers(transform(), _hearerNote.hearers);
            _hearerNote.at = epoch;
            _hearerNote.valid = true;
        }
        targets = _hearerNote.hearers;
    }
    for (const auto& r : targets)
        if (UIBehaviour* b = r.get(); b && b->isActiveAndEnabled() && b->HearsCanvasGroupChanges())
            b->OnCanvasGroupChanged();
}

}  // namespace engine
