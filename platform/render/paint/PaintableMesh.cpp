/*
 * Passes activation on to the paintable textures of the same object and remembers that it was
 * told.
 */
#include "platform/render/paint/PaintableMesh.h"

#include "platform/engine/GameObject.h"
#include "platform/render/paint/PaintableMeshTexture.h"

namespace engine {

void PaintableMesh::Start() {
    // An explicit Deactivate before Start sets _told, so the default does not undo it.
    if (_activateOnAwake && !_told) Activate();
}

void PaintableMesh::Activate() {
    _told = true;
    _activated = true;
    for (PaintableMeshTexture* t : GetComponents<PaintableMeshTexture>()) t->Activate();
}

void PaintableMesh::Deactivate() {
    _told = true;
    _activated = false;
    for (PaintableMeshTexture* t : GetComponents<PaintableMeshTexture>()) t->Deactivate();
}

}  // namespace engine
