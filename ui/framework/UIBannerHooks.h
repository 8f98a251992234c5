// What popups and screens need of the banner ad: whether it is loaded and shown, and the bus
// events that say it loaded or went away.
#pragma once
#include <functional>

#include "platform/engine/Event.h"

class DB_EventBus;

namespace Vexa::UI::Core::Components {

struct UIBannerState {
    bool isBannerLoaded = false;
    bool isBannerShown = false;

    // The ad manager hands in how to read its flags; without a source there is no banner.
    static void SetSource(std::function<UIBannerState()> source);
    static UIBannerState Current();
};

// The OnBannerLoad / OnBannerDestroy listeners one popup or screen holds while enabled.
class UIBannerListeners {
public:
    // Does nothing without an event bus; a missing event row is skipped.
    void Start(std::function<void()> onLoad, std::function<void()> onDestroy);
    // Removes exactly what Start added.
    void Stop();
    bool listening() const { return _listening; }

private:
    engine::ScopedSubscription _load, _destroy;
    bool _listening = false;
};

}  // namespace Vexa::UI::Core::Components
