// An in-memory clipboard with one slot per copied type: a copy stores JSON texts tagged with the
// run-time type, a paste turns them back into new objects and empties the slot.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/shared/Qd_JsonObject.h"
#include "platform/engine/Event.h"

namespace Qd {

enum class Qd_CopyType { Single = 0, Multiple = 1 };

struct Qd_AsJson {
    std::string Type;  // the registered name of the run-time type
    std::string JsonText;
    std::string ToString() const { return "Type: " + Type + " Json: " + JsonText; }
};

// The slot of one copied type.
class Qd_CopyPasteInstance {
public:
    // (copied, kind): true after a copy, false after a paste.
    engine::Event<bool, Qd_CopyType> OnCopyPasteCallback;

    // A missing object leaves the slot as it is.
    template <typename T>
    void Copy(const T* toCopyObject) {
        if (!toCopyObject) return;
        StoreTexts({ToAsJson(*toCopyObject)});
        OnCopyPasteCallback.Invoke(true, Qd_CopyType::Single);
    }
    // A missing or empty list leaves the slot as it is; listeners hear Multiple even for one item.
    template <typename T>
    void CopyList(const std::vector<std::shared_ptr<T>>* toCopyObjects) {
        if (!toCopyObjects || toCopyObjects->empty()) return;
        std::vector<Qd_AsJson> texts;
        for (const auto& item : *toCopyObjects) texts.push_back(ToAsJson(*item));
        StoreTexts(std::move(texts));
        OnCopyPasteCallback.Invoke(true, Qd_CopyType::Multiple);
    }
    // Empty after a paste with no copy since. Consumes the slot. A text that cannot be read back
    // is logged and rethrown, and the slot is left unchanged.
    template <typename T>
    std::optional<std::vector<std::shared_ptr<T>>> Paste() {
        if (!_copiedObjects) return std::nullopt;
        std::vector<std::shared_ptr<T>> pasted;
        for (const Qd_AsJson& text : *_copiedObjects) pasted.push_back(Cast<T>(ReadBack(text)));
        _copiedObjects.reset();
        OnCopyPasteCallback.Invoke(false, pasted.size() > 1 ? Qd_CopyType::Multiple : Qd_CopyType::Single);
        return pasted;
    }

    int GetCopyCount() const { return _copiedObjects ? static_cast<int>(_copiedObjects->size()) : 0; }
    bool CanPaste() const { return GetCopyCount() > 0; }
    Qd_CopyType GetCopyType() const { return GetCopyCount() > 1 ? Qd_CopyType::Multiple : Qd_CopyType::Single; }

    static Qd_AsJson ToAsJson(const Qd_JsonObject& object);
    // Logs and rethrows a failure.
    static std::shared_ptr<Qd_JsonObject> ReadBack(const Qd_AsJson& text);

    template <typename T>
    static std::shared_ptr<T> Cast(std::shared_ptr<Qd_JsonObject> object) {
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (!typed) ThrowBadCast(typeid(*object), typeid(T));
        return typed;
    }

private:
    void StoreTexts(std::vector<Qd_AsJson> texts) { _copiedObjects = std::move(texts); }
    [[noreturn]] static void ThrowBadCast(const std::type_info& from, const std::type_info& to);

    std::optional<std::vector<Qd_AsJson>> _copiedObjects{std::in_place};
};

class Qd_CopyPasteManager {
public:
    // The slot of the static type T, made on first use.
    template <typename T>
    static Qd_CopyPasteInstance& GetCopyPasteInstance() {
        return Slot(typeid(T));
    }
    template <typename T>
    static void Copy(const T* toCopyObject) {
        GetCopyPasteInstance<T>().Copy(toCopyObject);
    }
    template <typename T>
    static void CopyList(const std::vector<std::shared_ptr<T>>* toCopyObjects) {
        GetCopyPasteInstance<T>().CopyList(toCopyObjects);
    }
    template <typename T>
    static std::optional<std::vector<std::shared_ptr<T>>> Paste() {
        return GetCopyPasteInstance<T>().template Paste<T>();
    }
    template <typename T>
    static bool CanPaste() {
        return GetCopyPasteInstance<T>().CanPaste();
    }
    template <typename T>
    static Qd_CopyType GetCopyType() {
        return GetCopyPasteInstance<T>().GetCopyType();
    }

    // A deep copy of the serialisable fields through the JSON text, of toConvert's run-time type.
    template <typename T>
    static std::shared_ptr<T> Duplicate(const T& toConvert) {
        return Qd_CopyPasteInstance::Cast<T>(Qd_CopyPasteInstance::ReadBack(Qd_CopyPasteInstance::ToAsJson(toConvert)));
    }

private:
    static Qd_CopyPasteInstance& Slot(std::type_index type);
};

}  // namespace Qd
