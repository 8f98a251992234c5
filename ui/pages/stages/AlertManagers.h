// The five toasts shown when the player presses something that cannot be done yet. Callers
// raise a class's static action only when it has listeners; the manager's instance listens,
// so a missing manager is a silent refusal. Each toast is one authored animation.
#pragma once
#include <string>
#include <string_view>

#include "core/SingletonManager.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Managers::Alert {

// Raises action with args when it has a listener; the way every caller shows a toast.
template <typename... Args>
void RaiseAlert(engine::Event<Args...>& action, Args... args) {
    if (!action.Empty()) action.Invoke(args...);
}

// The shared part: the toast's player and the listening to the class's static action.
template <typename T, typename... Args>
class AlertManagerBase : public Core::Managers::SingletonManager<T> {
public:
    void HideAlert();

    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> alertPlayer;

protected:
    void Awake() override {
        Core::Managers::SingletonManager<T>::Awake();
        // A manager dropped by an engine reset gets no OnDestroy; its listener then does nothing.
        _subscription = T::Action().SubscribeScoped([self = engine::Ref<T>(static_cast<T*>(this))](Args... args) {
            if (T* manager = self.get()) manager->ShowAlert(args...);
        });
    }
    void OnDestroy() override { _subscription.Reset(); }
    // Plays the toast from its start; false (with the warning) without a player.
    bool PlayAlert(std::string_view className);

private:
    engine::ScopedSubscription _subscription;
};

class MoneyAlertManager final : public AlertManagerBase<MoneyAlertManager> {
public:
    inline static engine::Event<> ActionShowMoneyAlert;
    static engine::Event<>& Action() { return ActionShowMoneyAlert; }
    void ShowAlert() { PlayAlert("MoneyAlertManager"); }
};

class PrestigeButtonAlertManager final : public AlertManagerBase<PrestigeButtonAlertManager> {
public:
    inline static engine::Event<> ActionShowPrestigeButtonAlert;
    static engine::Event<>& Action() { return ActionShowPrestigeButtonAlert; }
    void ShowAlert() { PlayAlert("PrestigeButtonAlertManager"); }
};

class PrestigeLevelAlertManager final : public AlertManagerBase<PrestigeLevelAlertManager> {
public:
    inline static engine::Event<> ActionShowPrestigeLevelAlert;
    static engine::Event<>& Action() { return ActionShowPrestigeLevelAlert; }
    void ShowAlert() { PlayAlert("PrestigeLevelAlertManager"); }
};

class TierLevelAlertManager final : public AlertManagerBase<TierLevelAlertManager> {
public:
    inline static engine::Event<> ActionShowTierLevelAlert;
    static engine::Event<>& Action() { return ActionShowTierLevelAlert; }
    void ShowAlert() { PlayAlert("TierLevelAlertManager"); }
};

// The one toast whose message the code writes: the levels still to play before a prestige.
class PrestigeUpgradeAlertManager final : public AlertManagerBase<PrestigeUpgradeAlertManager, int> {
public:
    static constexpr std::string_view MessageFormat = "You need to play {0} more levels to make a prestıge!";
    inline static engine::Event<int> ActionShowPrestigeUpgradeAlert;
    static engine::Event<int>& Action() { return ActionShowPrestigeUpgradeAlert; }
    void ShowAlert(int _levelsRemaining);
    static std::string Message(int _levelsRemaining);

    engine::Ref<engine::Text> txtAlertMessage;
};

}  // namespace Vexa::Game::Managers::Alert
