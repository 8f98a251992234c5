#include "core/shared/Qd_CopyPasteManager.h"

#include <exception>
#include <map>
#include <stdexcept>

#include "core/shared/QdResettableStatic.h"
#include "core/shared/Qd_EventsManager.h"
#include "platform/engine/Debug.h"

namespace Qd {

Qd_AsJson Qd_CopyPasteInstance::ToAsJson(const Qd_JsonObject& object) {
    return {Qd_JsonTypes::NameOf(object), object.ToJson().dump()};
}

std::shared_ptr<Qd_JsonObject> Qd_CopyPasteInstance::ReadBack(const Qd_AsJson& text) {
    try {
        return Qd_JsonTypes::Read(text.Type, text.JsonText);
    } catch (const std::exception& e) {
        engine::Debug::LogError("Qd_CopyPasteManager: cannot read back " + text.ToString() + ": " + e.what());
        throw;
    }
}

void Qd_CopyPasteInstance::ThrowBadCast(const std::type_info& from, const std::type_info& to) {
    const std::string message = "Qd_CopyPasteManager: a " + Qd_EventsManager::ShortTypeName(from) +
                                " cannot be pasted as a " + Qd_EventsManager::ShortTypeName(to);
    engine::Debug::LogError(message);
    throw std::invalid_argument(message);
}

Qd_CopyPasteInstance& Qd_CopyPasteManager::Slot(std::type_index type) {
    return QdResettableStatic<std::map<std::type_index, Qd_CopyPasteInstance>>()[type];
}

}  // namespace Qd
