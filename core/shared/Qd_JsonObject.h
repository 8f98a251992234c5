// Data objects that the clipboard can turn into JSON text and back by their run-time type. A type
// writes and reads its own serialisable fields and is registered once under a stable name.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

namespace Qd {

class Qd_JsonObject {
public:
    virtual ~Qd_JsonObject() = default;
    virtual nlohmann::json ToJson() const = 0;
    // Throws nlohmann::json::exception on text that does not fit.
    virtual void FromJson(const nlohmann::json& json) = 0;
};

class Qd_JsonTypes {
public:
    using Factory = std::function<std::shared_ptr<Qd_JsonObject>()>;

    template <typename T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<Qd_JsonObject, T>, "registered types derive from Qd_JsonObject");
        RegisterErased(typeid(T), std::move(name), [] { return std::make_shared<T>(); });
    }

    // The registered name of the object's run-time type; throws std::invalid_argument when unregistered.
    static const std::string& NameOf(const Qd_JsonObject& object);
    // A new object of the type registered under name, filled from the JSON text; throws
    // std::invalid_argument for an unknown name and nlohmann::json::exception for bad text.
    static std::shared_ptr<Qd_JsonObject> Read(const std::string& name, const std::string& jsonText);

private:
    static void RegisterErased(std::type_index type, std::string name, Factory factory);
};

}  // namespace Qd
