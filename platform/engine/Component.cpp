/*
 * Answers a component's name and tag from its game object while it has one, with a fallback of its
 * own otherwise. It also numbers component types for the whole process.
 */
#include "platform/engine/Component.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/GameObject.h"

namespace engine {

const std::string& Component::name() const { return _gameObject ? _gameObject->name() : Object::name(); }

void Component::SetName(std::string name) {
    if (_gameObject) _gameObject->SetName(std::move(name));
    else Object::SetName(std::move(name));
}

const std::string& Component::tag() const {
    // Static because the caller gets a reference that must outlive the call.
    static const std::string kUntagged = "Untagged";
    return _gameObject ? _gameObject->tag() : kUntagged;
}

std::uint32_t Component::TypeSlotOf(const std::type_info& type) {
    // Kept to the end of the process: components are cast in exit handlers too.
    static auto* mutex = new std::mutex();
    static auto* slots = new std::unordered_map<std::type_index, std::uint32_t>();
    std::lock_guard<std::mutex> lock(*mutex);
    // The size is read before the insertion, so the first type gets 1 and 0 stays free for "no
    // number yet"; a known type keeps its old number.
    return slots->try_emplace(std::type_index(type), static_cast<std::uint32_t>(slots->size() + 1)).first->second;
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

}  // namespace engine
