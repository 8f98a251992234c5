// Counts painted pixels per channel over a set of paintable textures: the ones added to it, or,
// when none were added, every active texture on its object and below. A pixel counts for a
// channel when that channel is at least half; the ratio is the count over the surface pixels.
// Values are read fresh on every call.
#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/render/paint/PaintableMeshTexture.h"

namespace engine {

class ChannelCounter : public Cloneable<ChannelCounter, Behaviour> {
public:
    void AddTexture(PaintableMeshTexture* texture);
    void RemoveTexture(PaintableMeshTexture* texture);

    int Count(PaintChannel channel) const;
    int CountR() const { return Count(PaintChannel::Red); }
    int CountG() const { return Count(PaintChannel::Green); }
    int CountB() const { return Count(PaintChannel::Blue); }
    int CountA() const { return Count(PaintChannel::Alpha); }
    int Total() const;                        // surface pixels counted over
    float Ratio(PaintChannel channel) const;  // 0 without any surface
    float RatioR() const { return Ratio(PaintChannel::Red); }
    float RatioG() const { return Ratio(PaintChannel::Green); }
    float RatioB() const { return Ratio(PaintChannel::Blue); }
    float RatioA() const { return Ratio(PaintChannel::Alpha); }

    bool operator==(const ChannelCounter&) const = default;

private:
    std::vector<PaintableMeshTexture*> Textures() const;
    std::vector<Ref<PaintableMeshTexture>> _textures;
};

}  // namespace engine
