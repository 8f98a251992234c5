#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"

namespace engine {

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::name() const { return _gameObject ? _gameObject->name() : Object::name(); }

void Component::SetName(std::string name) {
    if (_gameObject) _gameObject->SetName(std::move(name));
    else Object::SetName(std::move(name));
}

const std::string& Component::tag() const {
    static const std::string kUntagged = "Untagged";
    return _gameObject ? _gameObject->tag() : kUntagged;
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

}  // namespace engine
