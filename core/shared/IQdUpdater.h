// Something the updater runtime steps once per frame until it reports completion.
#pragma once

namespace Qd {

class IQdUpdater {
public:
    virtual ~IQdUpdater() = default;
    // True keeps the updater running across scene loads.
    virtual bool IsDontDestroyOnLoad() const { return false; }
    // Checked after each step; a completed updater is removed.
    virtual bool IsUpdaterCompleted() const = 0;
    virtual void OnUpdate() = 0;
    // Ends the updater; the runtime removes it at its next step.
    virtual void Stop() = 0;
};

}  // namespace Qd
