// Registration of a named template: built once on first use under an inactive holder kept across
// scene loads, found by the tables through Resources and copied by Instantiate(name).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace engine

namespace content {

// Builds the template's parts on the given root (already named after the template's last path part).
using TemplateBuilder = std::function<void(engine::GameObject* root)>;

// Registers name with Resources (the template itself) and with Prefabs (a copy under a parent).
// A canvas template (uiRect) has a RectTransform root.
void RegisterTemplate(const std::string& name, TemplateBuilder build, bool uiRect = false);

// A unit box mesh scaled to size, centred on the object's origin lifted by half its height.
std::shared_ptr<engine::Mesh> BoxMesh(const glm::vec3& size);

// A child holding a mesh filter and renderer with the box mesh and the named material.
engine::GameObject* AddModel(engine::Transform* parent, const char* name, const glm::vec3& size,
                             const std::string& materialName = {});

// The registered material of that name, or null.
std::shared_ptr<engine::Material> FindMaterial(const std::string& name);

// The six eras every per-era name family covers.
extern const char* const kEraNames[6];

}  // namespace content
