/*
 * Holds a duplicate-free list of variants, searched linearly, with a warmed-up flag that adding a
 * new variant or clearing resets.
 */
#include "platform/render/ShaderVariantCollection.h"

#include <algorithm>
#include <set>

namespace engine {

// Equality covers keyword order too: the keywords {A, B} and {B, A} make two variants.
bool ShaderVariantCollection::Add(Variant variant) {
    if (Contains(variant)) return false;
    _variants.push_back(std::move(variant));
    _warmedUp = false;  // the new variant is not prepared yet
    return true;
}

bool ShaderVariantCollection::Remove(const Variant& variant) {
    const auto it = std::find(_variants.begin(), _variants.end(), variant);
    if (it == _variants.end()) return false;
    // The flag stays as it was, since the remaining variants are no less prepared.
    _variants.erase(it);
    return true;
}

bool ShaderVariantCollection::Contains(const Variant& variant) const {
    return std::find(_variants.begin(), _variants.end(), variant) != _variants.end();
}

void ShaderVariantCollection::Clear() {
    _variants.clear();
    // The count of warm-ups is kept.
    _warmedUp = false;
}

int ShaderVariantCollection::shaderCount() const {
    std::set<std::string> names;
    for (const Variant& v : _variants) names.insert(v.shaderName);
    return static_cast<int>(names.size());
}

void ShaderVariantCollection::WarmUp() {
    ++_warmUps;
    _warmedUp = true;
}

}  // namespace engine
