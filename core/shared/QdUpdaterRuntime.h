// The one persistent host that steps every registered IQdUpdater each frame; it creates itself on
// the first registration and stops every non-persistent updater whenever a scene is loaded.
#pragma once
#include <memory>
#include <vector>

#include "core/shared/IQdUpdater.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

namespace Qd {

class QdUpdaterRuntime : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "QdUpdaterRuntime";

    // The live runtime, or null.
    static QdUpdaterRuntime* Instance();

    // Creates the runtime when none is live. The same updater added twice is stepped twice.
    static void AddUpdater(std::shared_ptr<IQdUpdater> updater);
    // Stops the updater when a runtime is live; the list changes at the next step.
    static void RemoveUpdater(IQdUpdater* updater);

    std::size_t UpdaterCount() const { return _updaters.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnSceneLoaded();

    std::vector<std::shared_ptr<IQdUpdater>> _updaters;
    engine::ScopedSubscription _sceneLoaded;
};

}  // namespace Qd
