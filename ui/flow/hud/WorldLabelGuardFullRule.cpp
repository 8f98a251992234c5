/*
 * Works out whether each world label may be drawn, by projecting its letters onto the screen and
 * testing them against the screen's edges, the screens' texts and pictures, the world's pictures
 * and the other labels. The guards call in through the check set at construction; Deciding gathers
 * the boxes, runs the tests and leaves the verdict in _labels, where Seen finds it. Labels affect
 * one another only through the boxes recorded there as standing. A later label can take back an
 * earlier one's verdict in the same frame, so a frame's answers are settled only once its last
 * label has been decided.
 */
#include "ui/flow/hud/WorldLabelGuardFullRule.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Screen.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "ui/flow/hud/ScreenParts.h"

namespace Vexa::Game::UI::Components::FloatingText {
namespace {

using Area = Vexa::Game::UI::ScreenBox;
using DrawKey = WorldLabelGuard::DrawKey;

// A label with no root canvas gets the lowest sorting order there is, so KeyOf never has to follow
// a null root.
DrawKey KeyOf(const engine::Canvas* root) {
    return root != nullptr ? DrawKey{root->sortingOrder(), root->GetInstanceID()}
                           : DrawKey{std::numeric_limits<int>::min(), 0};
}

// The label's letters now: each enabled, non-empty text on an active rect at and below t whose
// four corners lie beyond the near plane.
void LabelsBelow(const engine::Transform* t, const engine::Camera::Projection& projection, float nearPlane,
                 std::vector<Area>& labels) {
    const engine::GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (const auto* rect = engine::ComponentCast<const engine::RectTransform>(t))
        if (const auto* text = go->GetComponent<engine::Text>();
            text != nullptr && text->isActiveAndEnabled() && !text->text().empty()) {
            const glm::mat4 m = rect->localToWorldMatrix();
            std::array<glm::vec3, 4> corners = rect->GetLocalCorners();
            for (glm::vec3& corner : corners) corner = glm::vec3(m * glm::vec4(corner, 1.f));
            Area box;
            if (WorldLabelGuard::ScreenArea(corners, projection, nearPlane, box)) {
                const float width = rect->rect().width;
                // Pixels to one unit of the rect: a rect 200 wide that covers 50 pixels gives
                // 0.25. A rect of no width gives 0 instead of a division by zero.
                const float perUnit = width > 0 ? (box.high.x - box.low.x) / width : 0.f;
                labels.push_back(Vexa::Game::UI::TextInk(Vexa::Game::UI::MeasureText(*text), box, perUnit));
            }
        }
    for (const engine::Transform* child : t->children()) LabelsBelow(child, projection, nearPlane, labels);
}

struct Picture {
    Area box;
    const engine::Canvas* root;
    DrawKey key;
};

// Gathers the images at and below t that are opaque enough to count: a colour alpha of 0.5 under
// groups of 0.08 makes 0.04 and is passed over.
void PicturesBelow(const engine::Canvas* root, const engine::Transform* t, const engine::Camera* camera,
                   const engine::Camera::Projection& projection, std::vector<Picture>& pictures) {
    const engine::GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (const auto* rect = engine::ComponentCast<const engine::RectTransform>(t))
        if (const auto* image = go->GetComponent<engine::Image>();
            image != nullptr && image->isActiveAndEnabled() &&
            image->color().a * engine::CanvasGroup::GetEffectiveAlpha(go) > 0.05f) {
            const glm::mat4& m = projection.view;
            const glm::vec3 at = root->transform()->position();
            // Depth of the root canvas along the view, the third row of the view matrix applied to
            // its position. The near and far planes are thus tested once for the canvas's own
            // place, and an image's corners only against the near plane.
            const float z = (m[0][2] * at.x + m[1][2] * at.y) + (m[2][2] * at.z + m[3][2]);
            Area box;
            if (z > camera->nearClipPlane() && z < camera->farClipPlane() &&
                WorldLabelGuard::ScreenArea(rect->GetWorldCorners(), projection, camera->nearClipPlane(), box))
                pictures.push_back({box, root, KeyOf(root)});
        }
    for (const engine::Transform* child : t->children()) PicturesBelow(root, child, camera, projection, pictures);
}

}  // namespace

WorldLabelGuardFullRule::WorldLabelGuardFullRule() { WorldLabelGuard::SetCheck(this); }

WorldLabelGuardFullRule::~WorldLabelGuardFullRule() { WorldLabelGuard::SetCheck(nullptr); }

bool WorldLabelGuardFullRule::Seen(const WorldLabelGuard& guard) const {
    const auto at = _labels.find(&guard);
    return at == _labels.end() || at->second.seen;
}

// Takes the label out of the others' way and puts its verdict back to seen. Its lastLow stays, so
// a label enabled again measures its move from where it was last decided.
void WorldLabelGuardFullRule::Disabled(const WorldLabelGuard& guard) {
    const auto at = _labels.find(&guard);
    if (at == _labels.end()) return;
    at->second.standing.clear();
    at->second.stands = false;
    at->second.seen = true;
}

// The records are keyed by address, so one left behind would be taken up by a new guard made at
// the same address.
void WorldLabelGuardFullRule::Gone(const WorldLabelGuard& guard) { _labels.erase(&guard); }

void WorldLabelGuardFullRule::Deciding(const WorldLabelGuard& guard) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera or a group on the guard nothing is decided: the count stays and the
    // former verdict holds.
    if (camera == nullptr || guard.GetComponent<engine::CanvasGroup>() == nullptr) return;
    ++_verdicts;
    Label& me = _labels[&guard];
    const int frame = engine::Time::frameCount();
    me.ranAt = frame;
    const float width = float(engine::Screen::width()), height = float(engine::Screen::height());
    // The margin grows with the screen's width: 540 pixels across gives half of kMargin, 1080 the
    // whole.
    const float margin = WorldLabelGuard::kMargin * width / 1080.f;
    const engine::Camera::Projection projection = camera->projection();
    std::vector<Area> labels;
    LabelsBelow(guard.transform(), projection, camera->nearClipPlane(), labels);

    Area all;
    for (const Area& label : labels) {
        all.Add(label.low);
        all.Add(label.high);
    }
    glm::vec2 moved(0.f);
    // How far the low corner went since the last verdict; 1e9 marks that there is no earlier
    // place, so a first appearance is not taken for a jump.
    if (!labels.empty() && me.lastLow != glm::vec2(1e9f)) moved = glm::abs(all.low - me.lastLow);
    me.lastLow = labels.empty() ? glm::vec2(1e9f) : all.low;
    // A moving label needs more room at the edges: with a margin of 10 and a move of 6 pixels
    // across, it must keep 16 from the left and right.
    const glm::vec2 room = glm::vec2(margin) + moved;
    const Area screen{room, {width - room.x, height - room.y}};
    const engine::Canvas* own = nullptr;
    if (!labels.empty()) {
        const engine::Canvas* canvas = guard.gameObject()->GetComponentInParent<engine::Canvas>();
        own = canvas != nullptr ? canvas->rootCanvas() : nullptr;
        me.key = KeyOf(own);
    }

    // The screens' texts and boxes, and the world's pictures, as they stand now.
    std::vector<Area> texts;
    for (const Vexa::Game::UI::ScreenPart& part : Vexa::Game::UI::ScreenParts()) {
        if (part.text != nullptr && part.text->color().a * part.alpha > 0.05f) texts.push_back(part.Ink());
        if (part.picture != nullptr && part.picture->enabled() && part.picture->color().a * part.alpha > 0.05f)
            texts.push_back(part.Area());
    }
    std::vector<Picture> pictures;
    bool picturesRead = false;
    // Walks the world's canvases at most once per verdict, and only when a label has passed the
    // cheaper tests before it.
    const auto readPictures = [&] {
        if (picturesRead) return;
        picturesRead = true;
        for (const engine::Canvas* c : engine::Canvas::maybeShown())
            if (engine::IsLive(c) && c->renderMode() == engine::Canvas::RenderMode::WorldSpace &&
                c->isActiveAndEnabled() && c->isRootCanvas())
                PicturesBelow(c, c->transform(), camera, projection, pictures);
    };
    const auto standingMeets = [&](const Area& box, auto&& which) {
        for (const auto& [other, label] : _labels)
            if (other != &guard && label.stands && which(label))
                for (const Area& standing : label.standing)
                    if (standing.Meets(box)) return true;
        return false;
    };

    bool seen = true;
    for (Area label : labels) {
        // Letters wholly off the screen neither hide the label nor are tested further; only those
        // partly within reach the edge test below.
        if (!label.Meets(Area{{0.f, 0.f}, {width, height}})) continue;
        if (label.low.x < screen.low.x || label.low.y < screen.low.y || label.high.x > screen.high.x ||
            label.high.y > screen.high.y) {
            seen = false;
            break;
        }
        // The loop holds a copy, so the margin added here does not get into the boxes stored as
        // standing.
        label.low -= glm::vec2(margin);
        label.high += glm::vec2(margin);
        if (std::any_of(texts.begin(), texts.end(), [&](const Area& text) { return text.Meets(label); })) seen = false;
        // A guard that gives way yields to whatever stands, whatever the draw order; the others
        // yield, further down, only to what has a higher key.
        if (guard.givesWay && standingMeets(label, [](const Label&) { return true; })) seen = false;
        if (seen) {
            readPictures();
            for (const Picture& p : pictures)
                if (p.root != own && me.key < p.key && p.box.Meets(label)) seen = false;
        }
        if (seen && !guard.givesWay && standingMeets(label, [&](const Label& o) { return me.key < o.key; }))
            seen = false;
        if (!seen) break;
    }
    if (!guard.givesWay) {
        // A label without letters keeps seen true but does not stand, having no boxes to hold
        // against others.
        if (seen && !labels.empty()) {
            me.standing = labels;
            me.stands = true;
            // What stands drawn before it, placed this frame, gives way to it.
            for (auto& [other, label] : _labels) {
                // Makes the result independent of the order of deciding. If key 1 was placed first
                // and key 2 now overlaps it, key 1 is hidden here; had key 2 come first, key 1
                // would have failed its own test against higher keys.
                if (other == &guard || !label.stands || label.ranAt != frame || !(label.key < me.key)) continue;
                bool under = false;
                for (Area mine : me.standing) {
                    mine.low -= glm::vec2(margin);
                    mine.high += glm::vec2(margin);
                    for (const Area& box : label.standing) under = under || box.Meets(mine);
                }
                if (under) {
                    label.standing.clear();
                    label.stands = false;
                    label.seen = false;
                }
            }
        } else {
            me.standing.clear();
            me.stands = false;
        }
    }
    me.seen = seen;
}

}  // namespace Vexa::Game::UI::Components::FloatingText
