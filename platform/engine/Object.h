// The base of everything that lives in a scene: a name, an instance id and a liveness token that
// references (Ref<T>) hold, so a destroyed object reads as absent instead of dangling.
#pragma once
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;

    // Identity (instance id, liveness) is never a value: every object compares equal here, so a
    // component's defaulted operator== compares only its own scene values (Cloneable.h). Compare
    // pointers for identity.
    bool operator==(const Object&) const { return true; }

    // A component's name is its game object's name.
    virtual const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    int GetInstanceID() const { return _instanceId; }

    // Shared with every Ref to this object; false from the moment the object is destroyed.
    std::shared_ptr<const bool> liveToken() const { return _live; }

protected:
    // Assigning values (Cloneable) keeps the object's own identity and name.
    Object& operator=(const Object&) { return *this; }

    // Called once by the object model when the object is destroyed (end of frame or immediate).
    void MarkDead() {
        *_live = false;
        _alive = false;
    }
    friend class Lifecycle;

private:
    std::string _name;
    int _instanceId;
    bool _alive = true;           // *_live, read here without a trip to the token
    std::shared_ptr<bool> _live;  // handed out read-only by liveToken()
    friend bool IsLive(const Object* object);
};

// False for null and for destroyed objects. Only call it with pointers to objects that are
// live or destroyed this frame: freed memory is read through Ref<T>, never a raw pointer.
inline bool IsLive(const Object* object) { return object && object->_alive; }

// Destroys a game object (with its children and components) or a component at the end of the
// frame, or after delay seconds of scaled time. The object stays live until then.
void Destroy(Object* object, float delay = 0.f);

// Destroys at once: OnDisable and OnDestroy run now and every Ref reads absent on return. The
// memory is released at the end of the frame, so an object may destroy itself from a hook.
void DestroyImmediate(Object* object);

}  // namespace engine
