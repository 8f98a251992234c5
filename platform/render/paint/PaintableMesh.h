// Marks a mesh as paintable and switches the paintable textures on its object on and off
// together. Deactivating drops their paint state; both calls are safe to repeat. Activate on
// awake happens before the first frame (Start) unless Activate or Deactivate came first.
#pragma once
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"

namespace engine {

class PaintableMesh : public Cloneable<PaintableMesh, Behaviour> {
public:
    void Activate();
    void Deactivate();
    bool activated() const { return _activated; }
    bool activateOnAwake() const { return _activateOnAwake; }
    void SetActivateOnAwake(bool on) { _activateOnAwake = on; }

    void Start() override;
    bool operator==(const PaintableMesh&) const = default;

private:
    Transient<bool> _activated{false};
    bool _activateOnAwake = true;
    Transient<bool> _told{false};
};

}  // namespace engine
