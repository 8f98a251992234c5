#include "ui/framework/UIBannerHooks.h"

#include <exception>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "platform/engine/App.h"

namespace Vexa::UI::Core::Components {

using Vexa::Core::EventPayload;
using Vexa::Core::Managers::EventManager;

namespace {
std::function<UIBannerState()>& source() {
    static std::function<UIBannerState()> value;
    static const bool resetRegistered = [] {
        engine::App::AddResetHook([] { value = nullptr; });
        return true;
    }();
    (void)resetRegistered;
    return value;
}
}  // namespace

void UIBannerState::SetSource(std::function<UIBannerState()> next) { source() = std::move(next); }

UIBannerState UIBannerState::Current() { return source() ? source()() : UIBannerState{}; }

namespace {
// The event row, or none when the database lacks it.
DB_EventBus* FindRow(DB_EventBus* (*lookup)()) {
    try {
        return lookup();
    } catch (const std::exception&) {
        return nullptr;
    }
}
}  // namespace

void UIBannerListeners::Start(std::function<void()> onLoad, std::function<void()> onDestroy) {
    Stop();
    if (!EventManager::Instance()) return;
    _load = [onLoad = std::move(onLoad)](const EventPayload*) { onLoad(); };
    _destroy = [onDestroy = std::move(onDestroy)](const EventPayload*) { onDestroy(); };
    _loadRow = FindRow(&DB_EventBus::E_OnBannerLoad);
    _destroyRow = FindRow(&DB_EventBus::E_OnBannerDestroy);
    if (_loadRow) EventManager::StartListening(_loadRow, _load);
    if (_destroyRow) EventManager::StartListening(_destroyRow, _destroy);
    _listening = true;
}

void UIBannerListeners::Stop() {
    if (!_listening) return;
    if (_loadRow) EventManager::StopListening(_loadRow, _load);
    if (_destroyRow) EventManager::StopListening(_destroyRow, _destroy);
    _loadRow = _destroyRow = nullptr;
    _listening = false;
}

}  // namespace Vexa::UI::Core::Components
