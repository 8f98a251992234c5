// The world labels' verdicts worked out again from nothing kept, beside the guards' own: each
// label's texts found, measured and projected anew, every screen text and box, every picture of
// the world and every standing number looked at, with its own record of what stands and of where
// each label was a frame before. Set as the guards' check, it tells what each label should show.
#pragma once
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "ui/flow/hud/TextInk.h"
#include "ui/flow/hud/WorldLabelGuard.h"

namespace Vexa::Game::UI::Components::FloatingText {

class WorldLabelGuardFullRule final : public WorldLabelGuard::Check {
public:
    // Checks the guards from now until destroyed.
    WorldLabelGuardFullRule();
    ~WorldLabelGuardFullRule() override;
    WorldLabelGuardFullRule(const WorldLabelGuardFullRule&) = delete;
    WorldLabelGuardFullRule& operator=(const WorldLabelGuardFullRule&) = delete;

    void Deciding(const WorldLabelGuard& guard) override;
    void Disabled(const WorldLabelGuard& guard) override;
    void Gone(const WorldLabelGuard& guard) override;

    // Whether the label should be drawn now (true for one not yet decided).
    bool Seen(const WorldLabelGuard& guard) const;
    // How many verdicts were worked out.
    long Verdicts() const { return _verdicts; }

private:
    struct Label {
        std::vector<Vexa::Game::UI::ScreenBox> standing;  // as last placed while seen standing
        bool stands = false;
        glm::vec2 lastLow{1e9f};
        WorldLabelGuard::DrawKey key{0, 0};
        int ranAt = -1;
        bool seen = true;
    };
    std::unordered_map<const WorldLabelGuard*, Label> _labels;
    long _verdicts = 0;
};

}  // namespace Vexa::Game::UI::Components::FloatingText
