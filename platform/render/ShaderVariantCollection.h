// A list of shader variants (shader name and keywords) to prepare before play, so the first
// use of a material does not stall a frame. Headless, warming up only records that it ran.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class ShaderVariantCollection : public Object {
public:
    struct Variant {
        std::string shaderName;
        std::vector<std::string> keywords;
        bool operator==(const Variant&) const = default;
    };

    // False when the variant is already in the collection.
    bool Add(Variant variant);
    bool Remove(const Variant& variant);
    bool Contains(const Variant& variant) const;
    void Clear();
    int variantCount() const { return static_cast<int>(_variants.size()); }
    int shaderCount() const;  // distinct shader names
    const std::vector<Variant>& variants() const { return _variants; }

    // Prepares every variant at once (synchronously).
    void WarmUp();
    bool isWarmedUp() const { return _warmedUp; }
    int warmUpCount() const { return _warmUps; }

private:
    std::vector<Variant> _variants;
    bool _warmedUp = false;
    int _warmUps = 0;
};

}  // namespace engine
