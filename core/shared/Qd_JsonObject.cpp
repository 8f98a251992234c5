#include "core/shared/Qd_JsonObject.h"

#include <stdexcept>
#include <unordered_map>

#include "core/TypeNames.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/ProcessState.h"

namespace Qd {

namespace {

struct Registry {
    std::unordered_map<std::type_index, std::string> names;
    std::unordered_map<std::string, Qd_JsonTypes::Factory> factories;
};

Registry& R() {
    static Registry& registry = engine::ProcessState::Make<Registry>();
    return registry;
}

}  // namespace

void Qd_JsonTypes::RegisterErased(std::type_index type, std::string name, Factory factory) {
    R().names[type] = name;
    R().factories[std::move(name)] = std::move(factory);
}

const std::string& Qd_JsonTypes::NameOf(const Qd_JsonObject& object) {
    auto it = R().names.find(typeid(object));
    if (it == R().names.end())
        throw std::invalid_argument("Qd_JsonTypes: the type " + Vexa::Core::FullTypeName(typeid(object)) +
                                    " is not registered; call Qd_JsonTypes::Register<T>(name) first.");
    return it->second;
}

std::shared_ptr<Qd_JsonObject> Qd_JsonTypes::Read(const std::string& name, const std::string& jsonText) {
    auto it = R().factories.find(name);
    if (it == R().factories.end())
        throw std::invalid_argument("Qd_JsonTypes: no type is registered under the name '" + name + "'.");
    std::shared_ptr<Qd_JsonObject> object = it->second();
    nlohmann::json json;
    std::string why;
    if (!engine::ParseJsonBounded(jsonText, json, &why))
        throw std::invalid_argument("Qd_JsonTypes: the text for '" + name + "' is not valid JSON (" + why + ").");
    object->FromJson(json);
    return object;
}

}  // namespace Qd
