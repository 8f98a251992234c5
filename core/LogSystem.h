// The game's logger. Each call writes one "[tag] message" line to the engine log and, when a
// logger component is in the loaded scenes and the call comes from the main thread, also to the
// on-screen log: a text element showing the last 200 lines. The component also copies the
// engine's exception lines there.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include <glm/vec4.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
}

namespace Vexa::Core::Utilities {

class LogSystem final : public engine::Behaviour {
public:
    static constexpr std::size_t MaxLogLines = 200;

    // Tagged lines; warnings and errors are coloured on screen when colouring is on.
    static void Log(std::string_view _tag, std::string_view _message);
    static void LogWarning(std::string_view _tag, std::string_view _message);
    static void LogError(std::string_view _tag, std::string_view _message);

    // The tag is the short type name of the object's actual type; the engine line takes the
    // object (or the object carrying the component) as context. Never coloured on screen.
    template <typename T, typename = std::enable_if_t<std::is_class_v<T>>>
    static void Log(const T* _obj, std::string_view _message) {
        LogObject(engine::LogType::Log, TypeOf(_obj), ContextOf(_obj), _message);
    }
    template <typename T, typename = std::enable_if_t<std::is_class_v<T>>>
    static void LogWarning(const T* _obj, std::string_view _message) {
        LogObject(engine::LogType::Warning, TypeOf(_obj), ContextOf(_obj), _message);
    }
    template <typename T, typename = std::enable_if_t<std::is_class_v<T>>>
    static void LogError(const T* _obj, std::string_view _message) {
        LogObject(engine::LogType::Error, TypeOf(_obj), ContextOf(_obj), _message);
    }

    // The registered logger; searched for once while none is registered. Empty off the main thread.
    static LogSystem* Instance();
    // Start-up (and harness reset): forget the registered logger and the search made.
    static void ResetStatics();

    // Scene values.
    engine::Ref<engine::Text> LogText;
    bool EnableTextColor = false;
    glm::vec4 WarningColor{1.f, 1.f, 1.f, 1.f};
    glm::vec4 ErrorColor{1.f, 1.f, 1.f, 1.f};

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    template <typename T>
    static const std::type_info& TypeOf(const T* obj) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (obj) return typeid(*obj);
        }
        return typeid(T);
    }
    template <typename T>
    static const engine::Object* ContextOf(const T* obj) {
        if constexpr (std::is_base_of_v<engine::Object, T>) return obj;
        else return nullptr;
    }
    static void LogObject(engine::LogType level, const std::type_info& type, const engine::Object* context,
                          std::string_view message);

    void Initialize();
    void AddLogToText(const std::string& line);
    void AddWarningLogToText(const std::string& line);
    void AddErrorLogToText(const std::string& line);
    void RebuildLogText();
    static std::string AddColorTags(const std::string& text, const glm::vec4& color);
    void EngineLogCallback(const std::string& _condition, const std::string& _stackTrace, engine::LogType type);

    std::deque<std::string> logLines;
    std::string logBuilder;
    bool logTextDirty = false;
    engine::ScopedSubscription _engineLogSubscription;  // last: the handler writes the members above
};

}  // namespace Vexa::Core::Utilities
