/*
 * Formats tagged messages, writes them to the engine log and mirrors them into an on-screen text.
 * Each static call writes to the engine first and then asks Instance for the logger component, so
 * a line still reaches the engine log when there is no logger or the caller is off the main
 * thread. Screen lines gather in a bounded queue, and the text is rebuilt at once while it is
 * active, or marked dirty for LateUpdate. Engine exceptions come in through a subscription and
 * join the same queue as error lines.
 */
#include "core/LogSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/MainThreadGuard.h"
#include "core/TypeNames.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace Vexa::Core::Utilities {
namespace {

engine::Ref<LogSystem> s_instance;
bool s_instanceSearched = false;

// The constructor runs during static initialization, so the hooks are in place without any call
// from elsewhere.
struct StaticsReset {
    StaticsReset() {
        engine::App::AddStartupHook(&LogSystem::ResetStatics);
        engine::App::AddResetHook(&LogSystem::ResetStatics);
    }
};
const StaticsReset s_staticsReset;

std::string FormatLine(std::string_view tag, std::string_view message) { return fmt::format("[{}] {}", tag, message); }

void WriteEngine(engine::LogType level, const std::string& line, const engine::Object* context) {
    switch (level) {
        case engine::LogType::Warning: engine::Debug::LogWarning(line, context); break;
        case engine::LogType::Error: engine::Debug::LogError(line, context); break;
        default: engine::Debug::Log(line, context); break;
    }
}

// Clamping first keeps the result within 0 to 255, which fits two hex digits; 0.5 gives 127.5 and
// rounds to 128.
int Channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.f, 1.f) * 255.f)); }

}  // namespace

void LogSystem::Log(std::string_view _tag, std::string_view _message) {
    const std::string line = FormatLine(_tag, _message);
    engine::Debug::Log(line);
    if (LogSystem* logger = Instance()) logger->AddLogToText(line);
}

void LogSystem::LogWarning(std::string_view _tag, std::string_view _message) {
    const std::string line = FormatLine(_tag, _message);
    engine::Debug::LogWarning(line);
    if (LogSystem* logger = Instance()) logger->AddWarningLogToText(line);
}

void LogSystem::LogError(std::string_view _tag, std::string_view _message) {
    const std::string line = FormatLine(_tag, _message);
    engine::Debug::LogError(line);
    if (LogSystem* logger = Instance()) logger->AddErrorLogToText(line);
}

void LogSystem::LogObject(engine::LogType level, const std::type_info& type, const engine::Object* context,
                          std::string_view message) {
    const std::string line = FormatLine(ShortTypeName(type), message);
    // A component is replaced by the game object carrying it; a null or any other object leaves
    // the context null, and the line is written all the same.
    const engine::Object* engineContext = nullptr;
    if (auto* object = dynamic_cast<const engine::GameObject*>(context)) engineContext = object;
    else if (auto* component = dynamic_cast<const engine::Component*>(context)) engineContext = component->gameObject();
    WriteEngine(level, line, engineContext);
    if (LogSystem* logger = Instance()) logger->AddLogToText(line);
}

LogSystem* LogSystem::Instance() {
    // Tested before the statics are touched, as they have no lock and the scene search belongs to
    // the main thread.
    if (!Managers::MainThreadGuard::IsMainThread()) return nullptr;
    if (!s_instance && !s_instanceSearched) {
        // Set even if nothing is found, so a scene without a logger costs one search rather than
        // one per logged line. ResetStatics allows a new search.
        s_instanceSearched = true;
        s_instance = engine::SceneManager::FindFirstObjectByType<LogSystem>();
        // The component may be found before its own Awake has run; subscribing here means
        // exceptions are captured from now on.
        if (s_instance) s_instance->Initialize();
    }
    return s_instance.get();
}

void LogSystem::ResetStatics() {
    s_instance.reset();
    s_instanceSearched = false;
}

void LogSystem::Awake() {
    logBuilder.reserve(8192);
    // Instance has already registered and initialized this component.
    if (s_instance.get() == this) return;
    // A second logger stays unregistered and unsubscribed, so lines keep going to the first one.
    if (s_instance) {
        engine::Debug::LogWarning("[Logger] There is more than one Logger in the scene.");
        return;
    }
    s_instance = this;
    s_instanceSearched = true;
    Initialize();
}

void LogSystem::Initialize() {
    // After ResetStatics the same component can be found and initialized again; the subscription
    // it already holds is then kept.
    if (_engineLogSubscription.Active()) return;
    _engineLogSubscription = engine::Debug::logMessageReceived().SubscribeScoped(
        [this](const std::string& condition, const std::string& stackTrace, engine::LogType type) {
            EngineLogCallback(condition, stackTrace, type);
        });
}

void LogSystem::LateUpdate() {
    // However many lines arrived while the text was inactive, they cost one rebuild here.
    if (logTextDirty && LogText && LogText->isActiveAndEnabled()) RebuildLogText();
}

void LogSystem::OnDestroy() {
    // The handler captures this component, so it is detached before anything else. Destroying an
    // unregistered second logger leaves the registered one in place.
    _engineLogSubscription.Reset();
    if (s_instance.get() == this) ResetStatics();
}

void LogSystem::AddLogToText(const std::string& line) {
    // Without a text element the line is dropped, not queued for later.
    if (!LogText) return;
    logLines.push_back(line);
    while (logLines.size() > MaxLogLines) logLines.pop_front();
    if (LogText->isActiveAndEnabled()) RebuildLogText();
    else logTextDirty = true;
}

void LogSystem::AddWarningLogToText(const std::string& line) {
    // Saves the colour formatting when there is no text; the error path relies on the same test in
    // AddLogToText.
    if (!LogText) return;
    AddLogToText(EnableTextColor ? AddColorTags(line, WarningColor) : line);
}

void LogSystem::AddErrorLogToText(const std::string& line) {
    AddLogToText(EnableTextColor ? AddColorTags(line, ErrorColor) : line);
}

// Callers must have checked LogText. Each line is preceded by a line break, so "a" and "b" give a
// blank first line, then "a", then "b".
void LogSystem::RebuildLogText() {
    logBuilder.clear();
    for (const std::string& line : logLines) {
        logBuilder += '\n';
        logBuilder += line;
    }
    LogText->SetText(logBuilder);
    logTextDirty = false;
}

std::string LogSystem::AddColorTags(const std::string& text, const glm::vec4& color) {
    // Red, green, blue, alpha order: (1, 0.5, 0, 1) becomes FF8000FF.
    const std::string hex =
        fmt::format("{:02X}{:02X}{:02X}{:02X}", Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    return fmt::format("<color=#{}>{}</color>", hex, text);
}

void LogSystem::EngineLogCallback(const std::string& _condition, const std::string& _stackTrace, engine::LogType type) {
    // The event is raised on the thread that logged; the on-screen log belongs to the main thread.
    if (type != engine::LogType::Exception || !Managers::MainThreadGuard::IsMainThread()) return;
    std::string stackTrace = _stackTrace;
    // Cuts the last character, so a trace ending in a line break adds no blank line; pop_back on
    // an empty string is undefined, hence the test.
    if (!stackTrace.empty()) stackTrace.pop_back();
    AddErrorLogToText(_condition + "\n" + stackTrace);
}

}  // namespace Vexa::Core::Utilities
