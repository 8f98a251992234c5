/*
 * Connects a behaviour to the frame loop and to physics. The base versions of the update and
 * trigger hooks do none of the game's work: reaching one shows that the class has no hook of its
 * own, and the call reports this so that later ones can be left out. Enabling, resting and
 * routines are handed on to Lifecycle and RoutineScheduler.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TreeChanges.h"

namespace engine {

Behaviour::~Behaviour() { Lifecycle::Unregister(this); }

void Behaviour::Update() { Lifecycle::HookIsEmpty(this, Lifecycle::kUpdate); }
void Behaviour::LateUpdate() { Lifecycle::HookIsEmpty(this, Lifecycle::kLateUpdate); }
void Behaviour::FixedUpdate() { Lifecycle::HookIsEmpty(this, Lifecycle::kFixedUpdate); }

void Behaviour::OnTriggerEnter(Collider*) { NoteEmptyTriggerHook(this, kTriggerEnter); }
void Behaviour::OnTriggerStay(Collider*) { NoteEmptyTriggerHook(this, kTriggerStay); }
void Behaviour::OnTriggerExit(Collider*) { NoteEmptyTriggerHook(this, kTriggerExit); }

void Behaviour::NoteEmptyTriggerHook(const Behaviour* behaviour, TriggerHook hook) {
    const std::uint32_t slot = behaviour->typeSlot();
    // Slot 0 is not noted, so TriggerHookIsEmpty keeps answering false for it.
    if (slot == 0) return;
    if (s_emptyTriggerHooks == nullptr) s_emptyTriggerHooks = new std::vector<std::uint8_t>();
    auto& empty = *s_emptyTriggerHooks;
    if (slot >= empty.size()) empty.resize(std::size_t(slot) + 16, 0);
    // The bits add up per class: without an enter hook (1) and an exit hook (4) the entry ends at
    // 5.
    empty[slot] |= hook;
}

void Behaviour::RestFromUpdate() { Lifecycle::Rest(this, Lifecycle::kUpdate); }
void Behaviour::WakeForUpdate() { Lifecycle::Wake(this, Lifecycle::kUpdate); }
void Behaviour::RestFromLateUpdate() { Lifecycle::Rest(this, Lifecycle::kLateUpdate); }
void Behaviour::WakeForLateUpdate() { Lifecycle::Wake(this, Lifecycle::kLateUpdate); }

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Written before the calls below, so isActiveAndEnabled() asked from inside them already sees
    // the new flag.
    _enabled = enabled;
    Transform::NoteTreeChangeAt(transform());
    Lifecycle::EnabledChanged(this);
}

// The scheduler refuses hosts that are destroyed or inactive.
Coroutine Behaviour::StartCoroutine(Routine&& routine) { return RoutineScheduler::Start(this, std::move(routine)); }

void Behaviour::StopCoroutine(Coroutine coroutine) { RoutineScheduler::Stop(this, coroutine); }

void Behaviour::StopAllCoroutines() { RoutineScheduler::StopAll(this); }

}  // namespace engine
