// A component with an enabled flag and the lifecycle hooks the frame loop calls. The order of
// the hooks is the engine's usual one; see FrameOrder.md.
#pragma once
#include <cstdint>
#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled on an object active in the hierarchy, and not destroyed. Inline: asked by many
    // behaviours every frame.
    bool isActiveAndEnabled() const {
        const GameObject* go = gameObject();
        return _enabled && IsLive(this) && go != nullptr && go->activeInHierarchy();
    }

    // Routines run on the frame loop while this behaviour's object is active; they stop when it
    // is deactivated or the behaviour is destroyed.
    Coroutine StartCoroutine(Routine&& routine);
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

    // Awake: once, when the object is first active. OnEnable / OnDisable: on every change of
    // isActiveAndEnabled. Start: once, before the first Update. OnDestroy: once, if Awake ran.
    // Update, LateUpdate and FixedUpdate are below: a subclass overrides them as these.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // The contact hooks below (OnTriggerEnter, OnTriggerStay, OnTriggerExit), a bit each.
    enum TriggerHook : std::uint8_t { kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4 };
    // Whether the behaviour's class is known to have the empty hook (learnt from its first call),
    // so physics can pass it by.
    static bool TriggerHookIsEmpty(const Behaviour* behaviour, TriggerHook hook) {
        const std::vector<std::uint8_t>* empty = s_emptyTriggerHooks;
        if (empty == nullptr) return false;
        const std::uint32_t slot = behaviour->typeSlot();
        return slot < empty->size() && ((*empty)[slot] & hook) != 0;
    }

    // The enabled flag is a scene value; the lifecycle state is not.
    bool operator==(const Behaviour& other) const { return _enabled == other._enabled; }

protected:
    // For a behaviour whose Update has nothing to do for a while (an idle player): it leaves the
    // Update pass until woken, and costs that pass nothing meanwhile. Waking it during the pass
    // gives it this frame's Update if its turn has not come yet, as if it had never left.
    void RestFromUpdate();
    void WakeForUpdate();
    // The same for the LateUpdate pass.
    void RestFromLateUpdate();
    void WakeForLateUpdate();

    // Assigning values takes the enabled flag and keeps the lifecycle state.
    Behaviour& operator=(const Behaviour& other) {
        _enabled = other._enabled;
        return *this;
    }

private:
    friend class Lifecycle;
    // The update hooks of a class without its own: the first call tells the frame loop, which then
    // leaves this class out of that pass. Private, so only the loop's virtual call reaches them
    // (a subclass's hook cannot call them and be taken for a class without one).
    // A subclass's own Update(float) hides nothing callable here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
#pragma GCC diagnostic pop
    // Dispatched by physics after each fixed step; a subclass overrides them as these. The empty
    // ones note their class, as the update hooks do.
    friend class PhysicsWorld;
    virtual void OnTriggerEnter(Collider* other);
    virtual void OnTriggerStay(Collider* other);
    virtual void OnTriggerExit(Collider* other);
    // By type slot; kept to the end of the process, as the slots are.
    static inline std::vector<std::uint8_t>* s_emptyTriggerHooks = nullptr;
    static void NoteEmptyTriggerHook(const Behaviour* behaviour, TriggerHook hook);
    // Told when OnEnable is about to be delivered; engine modules that watch running behaviours
    // (the canvas) override it.
    virtual void NoteLoopEntered() {}
    bool _enabled = true;
    bool _awoken = false;
    bool _onEnableDelivered = false;
    bool _started = false;
    bool _inLoop = false;            // in the frame loop's list of enabled behaviours
    std::uint8_t _emptyHooks = 0;    // the update hooks known to be the empty ones above, a bit each
    bool _emptyHooksRead = false;    // _emptyHooks has taken what is known of the class
    std::uint8_t _restingHooks = 0;  // the update passes it rests from (RestFromUpdate), a bit each
    std::uint64_t _loopOrder = 0;    // when it was added: the frame loop visits in this order
};

}  // namespace engine
