// The panel of the presentation after a prestige: it shows while the prestige helper counts the
// pending currency into the wallet and a few seconds after, then hides with its labels, so no
// "Level N" or count stands on the stages page once the presentation is over.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

class PrestigeAnimationHelper;

namespace engine {
class GameObject;
}

namespace content::screens {

class PrestigePresentation final : public engine::Cloneable<PrestigePresentation, engine::Behaviour> {
public:
    // How long the panel stays after the count-up ends, in real seconds.
    static constexpr float kLingerSeconds = 6.f;

    engine::Ref<PrestigeAnimationHelper> helper;
    engine::Ref<engine::GameObject> panel;

    bool operator==(const PrestigePresentation&) const = default;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Transient<float> _left{0.f};  // seconds the panel still shows
};

}  // namespace content::screens
