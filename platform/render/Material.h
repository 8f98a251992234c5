// Materials as data: a shader name and named properties (colours, floats, vectors, textures
// with scale and offset), shared by renderers or copied per renderer; property blocks carry
// per-renderer overrides without copying the material. Property ids come from Shader.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"

namespace engine {

// A texture as data: a name and a size in pixels.
class Texture : public Object {
public:
    Texture() = default;
    Texture(std::string name, int width, int height) : _width(width), _height(height) { SetName(std::move(name)); }
    int width() const { return _width; }
    int height() const { return _height; }

private:
    int _width = 0;
    int _height = 0;
};

class Shader {
public:
    // The same name always gives the same id within a run.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);  // empty for an id never made
};

// Named property values, keyed by property id; colours and vectors share one store, as they
// do in shaders.
class MaterialProperties {
public:
    void SetFloat(int id, float value) { _floats[id] = value; }
    float GetFloat(int id) const;  // 0 when absent
    bool HasFloat(int id) const { return _floats.count(id) != 0; }
    void SetVector(int id, const glm::vec4& value) { _vectors[id] = value; }
    glm::vec4 GetVector(int id) const;  // zero when absent
    bool HasVector(int id) const { return _vectors.count(id) != 0; }
    void SetTexture(int id, std::shared_ptr<Texture> texture) { _textures[id] = std::move(texture); }
    std::shared_ptr<Texture> GetTexture(int id) const;  // null when absent
    bool HasTexture(int id) const { return _textures.count(id) != 0; }
    bool Has(int id) const { return HasFloat(id) || HasVector(id) || HasTexture(id); }
    bool empty() const { return _floats.empty() && _vectors.empty() && _textures.empty(); }
    void Clear();
    bool operator==(const MaterialProperties&) const = default;

private:
    std::unordered_map<int, float> _floats;
    std::unordered_map<int, glm::vec4> _vectors;
    std::unordered_map<int, std::shared_ptr<Texture>> _textures;
};

class Material : public Object {
public:
    explicit Material(std::string shaderName = "Standard");
    // A copy of every property and the shader, under the same name.
    Material(const Material& source);

    const std::string& shaderName() const { return _shaderName; }
    void SetShaderName(std::string name) { _shaderName = std::move(name); }

    // A property exists once it is set; content sets the shader's defaults on creation.
    bool HasProperty(std::string_view name) const { return _props.Has(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return _props.Has(id); }

    void SetColor(std::string_view name, const glm::vec4& c) { SetVector(Shader::PropertyToID(name), c); }
    void SetColor(int id, const glm::vec4& c) { SetVector(id, c); }
    glm::vec4 GetColor(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    glm::vec4 GetColor(int id) const { return GetVector(id); }
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v) { _props.SetFloat(id, v); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const { return _props.GetFloat(id); }
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetVector(std::string_view name, const glm::vec4& v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, const glm::vec4& v) { _props.SetVector(id, v); }
    glm::vec4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    glm::vec4 GetVector(int id) const { return _props.GetVector(id); }

    // Setting a texture also gives it a scale and offset ("<name>_ST" = scale xy, offset zw)
    // when it has none yet.
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return _props.GetTexture(Shader::PropertyToID(name));
    }
    std::shared_ptr<Texture> GetTexture(int id) const { return _props.GetTexture(id); }
    void SetTextureScale(std::string_view name, const glm::vec2& scale);
    glm::vec2 GetTextureScale(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);
    glm::vec2 GetTextureOffset(std::string_view name) const;

    // The usual names: "_MainTex" and "_Color".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& c) { SetColor("_Color", c); }

    const MaterialProperties& properties() const { return _props; }

private:
    glm::vec4 ScaleOffset(std::string_view textureName) const;

    std::string _shaderName;
    MaterialProperties _props;
};

// Per-renderer overrides of material properties, set on a renderer (whole or one slot).
class MaterialPropertyBlock {
public:
    bool isEmpty() const { return _props.empty(); }
    void Clear() { _props.Clear(); }

    void SetColor(std::string_view name, const glm::vec4& c) { _props.SetVector(Shader::PropertyToID(name), c); }
    void SetColor(int id, const glm::vec4& c) { _props.SetVector(id, c); }
    glm::vec4 GetColor(std::string_view name) const { return _props.GetVector(Shader::PropertyToID(name)); }
    glm::vec4 GetColor(int id) const { return _props.GetVector(id); }
    void SetFloat(std::string_view name, float v) { _props.SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v) { _props.SetFloat(id, v); }
    float GetFloat(std::string_view name) const { return _props.GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const { return _props.GetFloat(id); }
    void SetVector(std::string_view name, const glm::vec4& v) { _props.SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, const glm::vec4& v) { _props.SetVector(id, v); }
    glm::vec4 GetVector(std::string_view name) const { return _props.GetVector(Shader::PropertyToID(name)); }
    glm::vec4 GetVector(int id) const { return _props.GetVector(id); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        _props.SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<Texture> t) { _props.SetTexture(id, std::move(t)); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return _props.GetTexture(Shader::PropertyToID(name));
    }
    bool HasProperty(std::string_view name) const { return _props.Has(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return _props.Has(id); }

    const MaterialProperties& properties() const { return _props; }
    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    MaterialProperties _props;
};

}  // namespace engine
