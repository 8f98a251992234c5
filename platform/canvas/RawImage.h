// A texture drawn as is, with the part of it shown given by a uv rect.
#pragma once
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Rect.h"
#include "platform/engine/Cloneable.h"

namespace engine {

class Texture;

class RawImage : public Cloneable<RawImage, Graphic> {
public:
    bool operator==(const RawImage&) const = default;
    Texture* texture() const { return _texture; }
    void SetTexture(Texture* texture) { _texture = texture; }
    Rect uvRect() const { return _uvRect; }
    void SetUvRect(const Rect& r) { _uvRect = r; }

private:
    Texture* _texture = nullptr;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine
