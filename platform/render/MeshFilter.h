// Holds the mesh its object's MeshRenderer draws: the shared asset, or this object's own copy.
#pragma once
#include <memory>

#include "platform/engine/Cloneable.h"
#include "platform/engine/Component.h"

namespace engine {

class Mesh;

class MeshFilter : public Cloneable<MeshFilter, Component> {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own copy: the first call copies the shared mesh; later calls return it.
    // Null without a mesh.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

    bool operator==(const MeshFilter&) const = default;

private:
    std::shared_ptr<Mesh> _mesh;
    Transient<bool> _ownsCopy{false};
};

}  // namespace engine
