// A number standing in the world (a gate's value, a column's or an obstacle's health, a giant's)
// is drawn under the screens: where it would meet a text or a box of the screens (the run's
// counters, a screen's title) or run past the screen's edge it is not drawn, so nothing of the
// screens lies over it and no edge cuts it ("40" read as "0"). Nor is it drawn under a picture of
// the world or a standing number drawn after it. A hit number also gives way to the labels of the
// things it hits, so a gate's value never shows twice on one spot. It hides through a canvas
// group on its canvas, so what the game shows or hides on the label itself stays its own.
#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Cloneable.h"
#include "ui/flow/hud/TextInk.h"

namespace engine {
class CanvasGroup;
class Canvas;
class RectTransform;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Components::FloatingText {

class WorldLabelGuard final : public engine::Cloneable<WorldLabelGuard, engine::Behaviour> {
public:
    bool operator==(const WorldLabelGuard&) const = default;

    // Room kept from the screen's edge and round the screen's texts, in screen pixels of the
    // 1080-wide reference: a label moving a frame on stays clear.
    static constexpr float kMargin = 12.f;

    ~WorldLabelGuard() override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Whether the label is drawn now.
    bool Seen() const { return _seen; }

    // A passing number (a hit's) that gives way to the standing labels.
    bool givesWay = false;

    // Where the label's canvas is drawn among the world's (its sorting order, then its instance
    // id): a number gives way to the pictures and standing numbers drawn after it.
    using DrawKey = std::pair<int, int>;
    // The cells of the screen a standing label covers (first column, row, last column, row).
    using CellRange = std::array<int, 4>;
    static constexpr CellRange kNoCells{0, 0, -1, -1};

    // A text of the label on its rect, as last measured.
    struct Shown {
        const engine::RectTransform* rect = nullptr;
        const engine::Text* text = nullptr;
        bool shown = false;                  // not empty
        std::array<glm::vec3, 4> corners{};  // the rect's, in its own space
        float width = 0.f;                   // the rect's
        Vexa::Game::UI::TextMeasure measure;
        // The corners in the world, worked out again only once the rect's world matrix changed
        // (compared bit for bit), and looked at only once its world values were worked out again
        // (their serial, as placed).
        bool placed = false;
        glm::mat4 world{1.f};
        std::uint64_t worldSerial = 0;
        std::array<glm::vec3, 4> worldCorners{};
        // The same by axis, for projecting the four side by side.
        std::array<float, 4> cornersX{}, cornersY{}, cornersZ{};
        bool operator==(const Shown&) const = default;
    };

    // Told of every label as it decides (before it does), is disabled and goes: a check that works
    // the same verdicts out from nothing kept (see WorldLabelGuardFullRule.h). None by default.
    class Check {
    public:
        virtual ~Check() = default;
        virtual void Deciding(const WorldLabelGuard& guard) = 0;
        virtual void Disabled(const WorldLabelGuard& guard) = 0;
        virtual void Gone(const WorldLabelGuard& guard) = 0;
    };
    static void SetCheck(Check* check);

    // The screen area of four world corners as the projection places them (WorldToScreenPoint of
    // each, added in order), and whether all four lie beyond the near plane.
    static bool ScreenArea(const std::array<glm::vec3, 4>& corners, const engine::Camera::Projection& projection,
                           float nearPlane, Vexa::Game::UI::ScreenBox& area);

    // What a label's last verdict read beyond its own texts, and the counts those stood at: while
    // its texts' places, the view and every count it read stand, the verdict stands too.
    struct Stamp {
        const engine::Camera* camera = nullptr;
        std::uint64_t view = 0;
        float nearPlane = 0.f;
        bool labels = false;  // any text placed: then the tree and the canvases' settings count
        std::uint64_t tree = 0, settings = 0;
        bool readTexts = false, readPictures = false, readStanding = false;
        std::uint64_t texts = 0, pictures = 0, standing = 0;
        bool operator==(const Stamp&) const = default;
    };

    // Where in the world's pictures by draw order those drawn after the label begin, for the
    // ordering (its count) and the label's key it was found for.
    struct PicturesAfter {
        std::uint64_t orders = 0;
        DrawKey key{0, 0};
        std::size_t first = 0;
        bool operator==(const PicturesAfter&) const = default;
    };

private:
    engine::Transient<engine::CanvasGroup*> _group{nullptr};
    engine::Transient<PicturesAfter> _picturesAfter;
    engine::Transient<Stamp> _stamp;
    engine::Transient<bool> _stampKept{false};
    engine::Transient<bool> _stillLast{false};  // the last verdict's labels had not moved
    // The last verdict found no text wholly beyond the near plane: while the texts stand and it
    // finds none still, the verdict (seen, standing nowhere) stands whatever else changed.
    engine::Transient<bool> _behind{false};
    engine::Transient<bool> _seen{true};
    engine::Transient<glm::vec2> _lastLow{glm::vec2(1e9f)};
    // The label's texts, as last found, and the change epoch they were read at.
    engine::Transient<std::vector<Shown>> _texts;
    engine::Transient<std::uint64_t> _textsReadAt{0};
    engine::Transient<bool> _textsKept{false};
    // The labels as last placed while seen standing, and the guard's place among those standing
    // (-1: not there).
    engine::Transient<std::vector<Vexa::Game::UI::ScreenBox>> _standing;
    engine::Transient<int> _standingAt{-1};
    // What the screens' texts last told of the label: the place in their list of the text it met
    // (-1: none), and an area round it that met none of them when they were gathered the
    // `_clearAt`th time.
    engine::Transient<int> _metText{-1};
    // The standing guard whose number last hid this one, and its place among those standing:
    // looked at first while it stands there still.
    engine::Transient<const WorldLabelGuard*> _hider{nullptr};
    engine::Transient<int> _hiderAt{-1};
    bool StillUnderHider(const Vexa::Game::UI::ScreenBox& label) const;
    bool HiddenBy(const WorldLabelGuard* guard, const Vexa::Game::UI::ScreenBox& label);
    engine::Transient<Vexa::Game::UI::ScreenBox> _clear;
    engine::Transient<std::uint64_t> _clearAt{0};
    // The most room kept round a label that met no screen text, in screen pixels, where no
    // screen text lies either.
    static constexpr float kClearRoom = 160.f;
    engine::Transient<DrawKey> _key{DrawKey{0, 0}};
    engine::Transient<int> _ranAt{-1};  // the frame it was last placed in
    // The root canvas it is drawn in, as found at a count of tree changes.
    engine::Transient<const engine::Canvas*> _root{nullptr};
    engine::Transient<std::uint64_t> _rootAt{0};
    engine::Transient<bool> _rootKnown{false};
    // The change epoch it was found at: it stands while no object from the label up changed.
    engine::Transient<std::uint64_t> _rootReadAt{0};
    void Decide();
    bool MeetsScreenText(const Vexa::Game::UI::ScreenBox& label);
    // The same past the text met last.
    bool MeetsOtherScreenText(const Vexa::Game::UI::ScreenBox& label);
    engine::Transient<CellRange> _cells{kNoCells};
    bool OverlaidByStanding(const Vexa::Game::UI::ScreenBox& label, std::vector<WorldLabelGuard*>& under);
    void Overlay(float margin, std::vector<WorldLabelGuard*>& under, std::uint32_t looked);
    void Cover(const CellRange& range);
    template <typename F>
    static bool AnyStandingNear(const Vexa::Game::UI::ScreenBox& box, F&& f);
    void Stand(const std::vector<Vexa::Game::UI::ScreenBox>& labels, float width, float height);
    void Forget();
};

}  // namespace Vexa::Game::UI::Components::FloatingText
