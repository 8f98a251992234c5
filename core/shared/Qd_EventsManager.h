// The library's own publish-and-subscribe hub: typed events addressed by payload type, simple
// named events, and generic named events carrying one argument whose type the first
// subscription fixes. Dispatch runs on a copy of the list taken when the publish begins.
#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/shared/Qd_Action.h"

namespace Qd {

class Qd_EventsManager {
public:
    // Typed events: keyed by the type argument, not by the payload's run-time type.
    template <typename T>
    static void Subscribe(Qd_Action<const T&> callback) {
        TypedList<T>(true)->actions.push_back(std::move(callback));
    }
    template <typename T>
    static void Unsubscribe(const Qd_Action<const T&>& callback) {
        auto& map = TypedEvents();
        auto it = map.find(typeid(T));
        if (it == map.end()) return;
        auto* list = static_cast<ListenerList<const T&>*>(it->second.get());
        if (RemoveLast(list->actions, callback) && list->actions.empty()) map.erase(it);
    }
    template <typename T>
    static void Publish(const std::type_identity_t<T>& data) {
        if (auto* list = TypedList<T>(false)) Dispatch(list->actions, data);
    }
    template <typename T>
    static bool HasTypedEvent() {
        return TypedEvents().count(typeid(T)) > 0;
    }
    template <typename T>
    static void ClearTypedEvent() {
        TypedEvents().erase(typeid(T));
    }

    // Simple named events.
    static void Subscribe(const std::string& key, Qd_Action<> callback);
    static void Unsubscribe(const std::string& key, const Qd_Action<>& callback);
    static void Publish(const std::string& key);
    static void Publish(const char* key) { Publish(std::string(key)); }

    // Generic named events. Subscribing or unsubscribing with another argument type than the
    // key's first subscription throws std::logic_error naming the key.
    template <typename T>
    static void Subscribe(const std::string& key, Qd_Action<const T&> callback) {
        auto& map = GenericNamedEvents();
        auto it = map.find(key);
        if (it == map.end()) it = map.emplace(key, std::make_unique<ListenerList<const T&>>(typeid(T))).first;
        else if (it->second->argType != typeid(T))
            throw std::logic_error("Key '" + key + "' is already registered with a different parameter type.");
        static_cast<ListenerList<const T&>*>(it->second.get())->actions.push_back(std::move(callback));
    }
    template <typename T>
    static void Unsubscribe(const std::string& key, const Qd_Action<const T&>& callback) {
        auto& map = GenericNamedEvents();
        auto it = map.find(key);
        if (it == map.end()) return;
        if (it->second->argType != typeid(T))
            throw std::logic_error("Key '" + key + "' is not registered with Action<" + ShortTypeName(typeid(T)) +
                                   ">.");
        auto* list = static_cast<ListenerList<const T&>*>(it->second.get());
        if (RemoveLast(list->actions, callback) && list->actions.empty()) map.erase(it);
    }
    // An entry of another argument type is skipped without error; the simple listeners of the
    // key follow when triggerSimpleEventsIfExists is set.
    template <typename T>
    static void Publish(const std::string& key, const std::type_identity_t<T>& arg,
                        bool triggerSimpleEventsIfExists = true) {
        auto& map = GenericNamedEvents();
        auto it = map.find(key);
        if (it != map.end() && it->second->argType == typeid(T))
            Dispatch(static_cast<ListenerList<const T&>*>(it->second.get())->actions, arg);
        if (triggerSimpleEventsIfExists) Publish(key);
    }

    // Housekeeping.
    static void ClearAllEvents();
    // Both remove the key from the simple and the generic named maps.
    static void UnsubscribeAll(const std::string& key);
    static void ClearNamedEvent(const std::string& key);
    static bool HasNamedEvent(const std::string& key);
    // Every entry and its listener count, to the information log.
    static void LogAllEvents();

    // The type's name without namespaces, as the log and the errors print it.
    static std::string ShortTypeName(const std::type_info& type);

private:
    struct ListenerListBase {
        explicit ListenerListBase(const std::type_info& type) : argInfo(type), argType(type) {}
        virtual ~ListenerListBase() = default;
        virtual std::size_t Count() const = 0;
        const std::type_info& argInfo;
        std::type_index argType;
    };
    template <typename... Args>
    struct ListenerList final : ListenerListBase {
        using ListenerListBase::ListenerListBase;
        std::size_t Count() const override { return actions.size(); }
        std::vector<Qd_Action<Args...>> actions;
    };
    using ListMap = std::map<std::type_index, std::unique_ptr<ListenerListBase>>;
    using NamedListMap = std::map<std::string, std::unique_ptr<ListenerListBase>, std::less<>>;
    using SimpleMap = std::map<std::string, std::vector<Qd_Action<>>, std::less<>>;

    static ListMap& TypedEvents();
    static SimpleMap& SimpleNamedEvents();
    static NamedListMap& GenericNamedEvents();
    static void ResetStatics();

    template <typename T>
    static ListenerList<const T&>* TypedList(bool create) {
        auto& map = TypedEvents();
        auto it = map.find(typeid(T));
        if (it == map.end()) {
            if (!create) return nullptr;
            it = map.emplace(typeid(T), std::make_unique<ListenerList<const T&>>(typeid(T))).first;
        }
        return static_cast<ListenerList<const T&>*>(it->second.get());
    }

    template <typename TAction>
    static bool RemoveLast(std::vector<TAction>& actions, const TAction& callback) {
        auto found = std::find(actions.rbegin(), actions.rend(), callback);
        if (found == actions.rend()) return false;
        actions.erase(std::next(found).base());
        return true;
    }

    template <typename TAction, typename... Args>
    static void Dispatch(const std::vector<TAction>& actions, const Args&... args) {
        const std::vector<TAction> snapshot = actions;  // listeners may change the list
        for (const TAction& action : snapshot) action(args...);
    }
};

}  // namespace Qd
