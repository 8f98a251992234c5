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

std::unique_ptr<Component> MeshFilter::Clone() const {
    auto copy = std::make_unique<MeshFilter>();
    copy->_mesh = _mesh;  // a copy shares the mesh until it asks for its own
    return copy;
}

}  // namespace engine
