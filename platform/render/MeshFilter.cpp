/*
 * Hands out either the shared mesh or a private copy made on first request; setting a mesh makes
 * the next mesh() call copy again.
 */
#include "platform/render/MeshFilter.h"

#include "platform/render/Mesh.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _ownsCopy = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (_mesh && !_ownsCopy) {
        auto copy = std::make_shared<Mesh>(*_mesh);
        copy->SetName(_mesh->name() + " Instance");
        _mesh = std::move(copy);
        _ownsCopy = true;
    }
    return _mesh;
}

}  // namespace engine
