// The 32 physics layers by name, and a mask of layers as queries and the collision matrix use
// them. The project's layers ("Default", "Ground", "Collectible", "Character") are set at start
// and after every reset; content may rename or add layers with SetLayerName.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    LayerMask() = default;
    LayerMask(int mask) : _value(mask) {}
    operator int() const { return _value; }
    int value() const { return _value; }
    void SetValue(int mask) { _value = mask; }
    bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (_value & (1 << layer)) != 0; }

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    // Project settings: names a layer (an empty name clears it). Out of range is refused with an error.
    static void SetLayerName(int layer, std::string name);
    // Back to the project's layers (the reset hook's call).
    static void ResetLayerNames();

private:
    int _value = 0;
};

}  // namespace engine
