// Fits its rect's anchors to the device's safe area, within authored screen fractions, and can
// raise the bottom edge for a banner ad. Re-applies every frame while enabled.
#pragma once
#include <glm/glm.hpp>

#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/Cloneable.h"

namespace Vexa::UI::Core::Components {

class UISafeArea : public engine::Cloneable<UISafeArea, engine::UIBehaviour> {
public:
    // Stores the height (screen pixels) and re-applies at once, enabled or not.
    void SetBannerHeight(float height);
    float bannerHeight() const { return _bannerHeight; }
    void Apply();

    // Authored values: ranges are fractions of the screen width and height.
    bool horizontal = true;
    glm::vec2 horizontalRange{0.f, 1.f};
    bool vertical = true;
    glm::vec2 verticalRange{0.f, 1.f};

    void Update() override { Apply(); }

    bool operator==(const UISafeArea&) const = default;

private:
    engine::Transient<float> _bannerHeight{0.f};  // the banner shown now
};

}  // namespace Vexa::UI::Core::Components
