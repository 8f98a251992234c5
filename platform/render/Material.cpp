/*
 * Stores material properties under integer ids that one shared name table hands out on first use.
 * Calls by name turn the name into an id and then use the same stores as calls by id. A texture's
 * scale and offset live in an ordinary vector property whose name is derived from the texture's.
 */
#include "platform/render/Material.h"
#include "platform/engine/ProcessState.h"

#include <fmt/format.h>
#include <vector>

namespace engine {
namespace {
// The two members mirror each other: names[id] is the text whose entry in ids is that id, so
// entries are added to both and never removed.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};  // id 0 is never handed out
};
PropertyNames& Names() {
    static PropertyNames& names = engine::ProcessState::Make<PropertyNames>();
    return names;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& n = Names();
    const auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    // The id is the table's size before the append, so the first name gets 1 and the next 2.
    const int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

// The reference points into a vector that grows, so copy the string if new names may be registered
// while it is held.
const std::string& Shader::PropertyName(int id) {
    const auto& n = Names();
    if (id <= 0 || id >= static_cast<int>(n.names.size())) return n.names[0];
    return n.names[static_cast<std::size_t>(id)];
}

// Looks up with find because operator[] would insert an entry, and HasFloat would then report a
// property nobody set.
float MaterialProperties::GetFloat(int id) const {
    const auto it = _floats.find(id);
    return it == _floats.end() ? 0.f : it->second;
}

glm::vec4 MaterialProperties::GetVector(int id) const {
    const auto it = _vectors.find(id);
    return it == _vectors.end() ? glm::vec4(0.f) : it->second;
}

std::shared_ptr<Texture> MaterialProperties::GetTexture(int id) const {
    const auto it = _textures.find(id);
    return it == _textures.end() ? nullptr : it->second;
}

void MaterialProperties::Clear() {
    _floats.clear();
    _vectors.clear();
    _textures.clear();
}

Material::Material(std::string shaderName) : _shaderName(std::move(shaderName)) { SetName("New Material"); }

// The base is built afresh, not copied, and just the name is carried over. Textures are held by
// shared pointer, so both materials refer to the same ones.
Material::Material(const Material& source) : Object(), _shaderName(source._shaderName), _props(source._props) {
    SetName(source.name());
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    _props.SetTexture(Shader::PropertyToID(name), std::move(texture));
    const int st = Shader::PropertyToID(fmt::format("{}_ST", name));
    // Replacing a texture keeps a scale and offset set earlier.
    if (!_props.HasVector(st)) _props.SetVector(st, glm::vec4(1.f, 1.f, 0.f, 0.f));
}

// Goes through the name because the scale and offset property is found by name, not by the
// texture's id.
void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    SetTexture(Shader::PropertyName(id), std::move(texture));
}

glm::vec4 Material::ScaleOffset(std::string_view textureName) const {
    const int st = Shader::PropertyToID(fmt::format("{}_ST", textureName));
    return _props.HasVector(st) ? _props.GetVector(st) : glm::vec4(1.f, 1.f, 0.f, 0.f);
}

void Material::SetTextureScale(std::string_view name, const glm::vec2& scale) {
    const glm::vec4 st = ScaleOffset(name);
    // Replaces xy alone: a scale of (2, 2) over (1, 1, 0.5, 0) stores (2, 2, 0.5, 0).
    SetVector(fmt::format("{}_ST", name), glm::vec4(scale, st.z, st.w));
}

glm::vec2 Material::GetTextureScale(std::string_view name) const {
    const glm::vec4 st = ScaleOffset(name);
    return {st.x, st.y};
}

void Material::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
    const glm::vec4 st = ScaleOffset(name);
    SetVector(fmt::format("{}_ST", name), glm::vec4(st.x, st.y, offset));
}

glm::vec2 Material::GetTextureOffset(std::string_view name) const {
    const glm::vec4 st = ScaleOffset(name);
    return {st.z, st.w};
}

}  // namespace engine
