// Setting a scene part that may be left unassigned: nothing happens when it is.
#pragma once
#include <string>

#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace Vexa::UI::Core {

template <typename T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}
inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
inline void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace Vexa::UI::Core
