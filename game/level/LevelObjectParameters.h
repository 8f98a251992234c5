// Named parameter values of placed level objects, and the record shapes of the level
// description format (placed objects and node trees).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Vexa::Game::Components {

struct Parameter {
    std::string Name;
    std::string Value;
};

struct ObjectParameters {
    std::vector<Parameter> Params;
    // The value of the first parameter named exactly `name`; none when there is none.
    std::optional<std::string> GetParameterValue(std::string_view name) const;
};

struct ObjectData {
    std::string Id;
    std::string Name;
    int RootIndex = 0;
    glm::vec3 RootPosition{0.f};
    glm::quat RootRotation{1.f, 0.f, 0.f, 0.f};
    std::string RelativePath;
    ObjectParameters Parameters;
};

struct LevelData {
    std::vector<ObjectData> Objects;
};

struct NodeData {
    std::string Id;
    std::string Name;
    glm::vec3 LocalPosition{0.f};
    glm::quat LocalRotation{1.f, 0.f, 0.f, 0.f};
    ObjectParameters Parameters;
    std::vector<NodeData> Children;
};

}  // namespace Vexa::Game::Components
