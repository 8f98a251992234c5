#include "core/shared/Qd_EventsManager.h"

#include "core/TypeNames.h"
#include "core/shared/QdResettableStatic.h"
#include "platform/engine/Debug.h"

namespace Qd {

namespace {

// Drops namespace qualifiers outside template arguments: "a::b::C<x::Y>" becomes "C<x::Y>".
std::string StripNamespaces(const std::string& name) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>') --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

}  // namespace

std::string Qd_EventsManager::ShortTypeName(const std::type_info& type) {
    if (type == typeid(std::string)) return "string";
    return StripNamespaces(Vexa::Core::FullTypeName(type));
}

Qd_EventsManager::ListMap& Qd_EventsManager::TypedEvents() { return QdResettableStatic<ListMap>(); }

Qd_EventsManager::SimpleMap& Qd_EventsManager::SimpleNamedEvents() { return QdResettableStatic<SimpleMap>(); }

Qd_EventsManager::NamedListMap& Qd_EventsManager::GenericNamedEvents() { return QdResettableStatic<NamedListMap>(); }

void Qd_EventsManager::Subscribe(const std::string& key, Qd_Action<> callback) {
    SimpleNamedEvents()[key].push_back(std::move(callback));
}

void Qd_EventsManager::Unsubscribe(const std::string& key, const Qd_Action<>& callback) {
    auto& map = SimpleNamedEvents();
    auto it = map.find(key);
    if (it == map.end()) return;
    if (RemoveLast(it->second, callback) && it->second.empty()) map.erase(it);
}

void Qd_EventsManager::Publish(const std::string& key) {
    auto& map = SimpleNamedEvents();
    auto it = map.find(key);
    if (it != map.end()) Dispatch(it->second);
}

void Qd_EventsManager::ClearAllEvents() { ResetStatics(); }

void Qd_EventsManager::ResetStatics() {
    TypedEvents().clear();
    SimpleNamedEvents().clear();
    GenericNamedEvents().clear();
}

void Qd_EventsManager::UnsubscribeAll(const std::string& key) {
    SimpleNamedEvents().erase(key);
    GenericNamedEvents().erase(key);
}

void Qd_EventsManager::ClearNamedEvent(const std::string& key) { UnsubscribeAll(key); }

bool Qd_EventsManager::HasNamedEvent(const std::string& key) {
    return SimpleNamedEvents().count(key) > 0 || GenericNamedEvents().count(key) > 0;
}

void Qd_EventsManager::LogAllEvents() {
    const std::string arrow = " \u2192 Listeners: ";
    engine::Debug::Log("=== EventManager Subscriptions ===");
    engine::Debug::Log("[Typed] Count: " + std::to_string(TypedEvents().size()));
    for (const auto& [type, list] : TypedEvents())
        engine::Debug::Log("  Type: " + ShortTypeName(list->argInfo) + arrow + std::to_string(list->Count()));
    engine::Debug::Log("[Named] Count: " + std::to_string(SimpleNamedEvents().size()));
    for (const auto& [key, list] : SimpleNamedEvents())
        engine::Debug::Log("  Key: \"" + key + "\"" + arrow + std::to_string(list.size()));
    engine::Debug::Log("[Generic Named] Count: " + std::to_string(GenericNamedEvents().size()));
    for (const auto& [key, list] : GenericNamedEvents())
        engine::Debug::Log("  Key: \"" + key + "\"" + arrow + std::to_string(list->Count()));
}

}  // namespace Qd
