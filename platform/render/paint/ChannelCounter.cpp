/*
 * Adds up the counts that paintable textures keep, over either the list given to it or the
 * activated textures found from its object down. A non-empty list always wins, even if none of its
 * entries is activated, in which case the sums are 0.
 */
#include "platform/render/paint/ChannelCounter.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace engine {

void ChannelCounter::AddTexture(PaintableMeshTexture* texture) {
    if (!texture) return;
    // A texture listed twice would have its pixels counted twice.
    for (const auto& t : _textures)
        if (t.get() == texture) return;
    _textures.emplace_back(texture);
}

void ChannelCounter::RemoveTexture(PaintableMeshTexture* texture) {
    // References that have gone null are swept out as well, whichever texture is passed. Once the
    // list is empty, the counter goes back to searching its object.
    _textures.erase(std::remove_if(_textures.begin(), _textures.end(),
                                   [texture](const Ref<PaintableMeshTexture>& t) { return !t || t.get() == texture; }),
                    _textures.end());
}

std::vector<PaintableMeshTexture*> ChannelCounter::Textures() const {
    std::vector<PaintableMeshTexture*> out;
    if (!_textures.empty()) {
        for (const auto& t : _textures)
            if (t && t->activated()) out.push_back(t.get());
        return out;
    }
    if (!gameObject()) return out;
    for (PaintableMeshTexture* t : gameObject()->GetComponentsInChildren<PaintableMeshTexture>(true))
        if (t->activated()) out.push_back(t);
    return out;
}

// The sums read the textures given to the counter in place, as Textures() lists them.
int ChannelCounter::Count(PaintChannel channel) const {
    int sum = 0;
    if (!_textures.empty()) {
        for (const auto& t : _textures)
            if (t && t->activated()) sum += t->Count(channel);
        return sum;
    }
    for (const PaintableMeshTexture* t : Textures()) sum += t->Count(channel);
    return sum;
}

int ChannelCounter::Total() const {
    int sum = 0;
    if (!_textures.empty()) {
        for (const auto& t : _textures)
            if (t && t->activated()) sum += t->surfacePixelCount();
        return sum;
    }
    for (const PaintableMeshTexture* t : Textures()) sum += t->surfacePixelCount();
    return sum;
}

float ChannelCounter::Ratio(PaintChannel channel) const {
    const int total = Total();
    // The casts avoid integer division: 30 of 120 pixels gives 0.25, not 0. Without surface pixels
    // the test avoids dividing by zero.
    return total > 0 ? static_cast<float>(Count(channel)) / static_cast<float>(total) : 0.f;
}

}  // namespace engine
