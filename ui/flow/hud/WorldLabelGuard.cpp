#include "ui/flow/hud/WorldLabelGuard.h"

#include "ui/flow/hud/ScreenParts.h"
#include "ui/flow/hud/TextInk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/FontMetrics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Screen.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TreeChanges.h"

namespace Vexa::Game::UI::Components::FloatingText {
namespace {

using Area = Vexa::Game::UI::ScreenBox;

// The screens' texts seen now, in screen pixels; gathered once a frame for every label, and kept
// while the screens' parts are. Each is listed in the bands of the screen's height it spans (the
// first and last take what lies beyond), so a label looks only at those in its own bands.
struct ScreenTextBands {
    static constexpr int kBands = 16;
    std::vector<Area> texts;
    std::vector<int> bands[kBands];
    std::vector<int> all;  // for a label of no finite height
    float height = 1.f;

    int Band(float y) const { return int(std::clamp(std::floor(y / height * float(kBands)), 0.f, float(kBands - 1))); }
    void Build() {
        height = std::max(1.f, float(engine::Screen::height()));
        all.clear();
        for (std::vector<int>& band : bands) band.clear();
        for (int i = 0; i < int(texts.size()); ++i) {
            all.push_back(i);
            const Area& t = texts[std::size_t(i)];
            const bool finite = std::isfinite(t.low.y) && std::isfinite(t.high.y);
            const int low = finite ? Band(std::min(t.low.y, t.high.y)) : 0;
            const int high = finite ? Band(std::max(t.low.y, t.high.y)) : kBands - 1;
            for (int b = low; b <= high; ++b) bands[b].push_back(i);
        }
    }
    // Whether a text meets the label.
    bool Meet(const Area& label) const {
        if (!std::isfinite(label.low.y) || !std::isfinite(label.high.y)) {
            for (int i : all)
                if (texts[std::size_t(i)].Meets(label)) return true;
            return false;
        }
        const float low = std::min(label.low.y, label.high.y), high = std::max(label.low.y, label.high.y);
        for (int b = Band(low), last = Band(high); b <= last; ++b)
            for (int i : bands[b])
                if (texts[std::size_t(i)].Meets(label)) return true;
        return false;
    }
};

const ScreenTextBands& ScreenTexts() {
    static ScreenTextBands texts;
    static int frame = -1;
    static std::uint64_t generation = 0;
    if (frame == engine::Time::frameCount()) return texts;
    frame = engine::Time::frameCount();
    const std::vector<Vexa::Game::UI::ScreenPart>& parts = Vexa::Game::UI::ScreenParts();
    if (generation == Vexa::Game::UI::ScreenPartsGeneration() && texts.height == float(engine::Screen::height()))
        return texts;
    generation = Vexa::Game::UI::ScreenPartsGeneration();
    texts.texts.clear();
    for (const Vexa::Game::UI::ScreenPart& part : parts)
        if (part.text != nullptr && part.text->color().a * part.alpha > 0.05f) texts.texts.push_back(part.Ink());
    texts.Build();
    return texts;
}

// The camera's projection, shared by the labels: worked out again only once something moved or
// a camera changed (see PlaceChanges).
const engine::Camera::Projection& ProjectionOf(const engine::Camera* camera) {
    struct Kept {
        const engine::Camera* camera = nullptr;
        std::uint64_t places = 0, tree = 0;
        engine::Camera::Projection projection;
    };
    static Kept kept;
    static const bool registered = [] {
        engine::App::AddResetHook([] { kept = Kept{}; });
        return true;
    }();
    (void)registered;
    if (kept.camera != camera || kept.places != engine::PlaceChanges() || kept.tree != engine::TreeChanges())
        kept = Kept{camera, engine::PlaceChanges(), engine::TreeChanges(), camera->projection()};
    return kept.projection;
}

// The guards of the standing labels seen, each holding its labels as they were last placed.
// Never destroyed: a scene torn down at exit, after the statics, still takes its labels off it.
std::vector<WorldLabelGuard*>& Standing() {
    static auto* standing = new std::vector<WorldLabelGuard*>();
    return *standing;
}

using Shown = WorldLabelGuard::Shown;

// What a frame reads of a text of the label, read again only once it or a transform above it
// changed. An empty text is not measured (nor its rect's corners read) until it has letters.
void Measure(Shown& shown) {
    shown.placed = false;
    shown.shown = !shown.text->text().empty();
    if (!shown.shown) return;
    (void)shown.rect->GetWorldCorners();  // a copy takes its place as its corners are first read
    shown.corners = shown.rect->GetLocalCorners();
    shown.width = shown.rect->rect().width;
    shown.measure = Vexa::Game::UI::MeasureText(*shown.text);
}

// The enabled texts on the active rects at and below t, from the top down.
void FindTexts(const engine::Transform* t, std::vector<Shown>& found) {
    const engine::GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (const auto* rect = engine::ComponentCast<const engine::RectTransform>(t))
        if (const auto* text = go->GetComponent<engine::Text>(); text != nullptr && text->isActiveAndEnabled()) {
            Shown& shown = found.emplace_back();
            shown.rect = rect;
            shown.text = text;
            Measure(shown);
        }
    for (const engine::Transform* child : t->children()) FindTexts(child, found);
}

// Whether the transform, or one above it up to top, moved or changed its looks after the epoch.
bool ChangedAbove(const engine::Transform* t, const engine::Transform* top, std::uint64_t epoch) {
    for (; t != nullptr; t = t->parent()) {
        if (t->changedHereAt() > epoch) return true;
        if (t == top) break;
    }
    return false;
}

}  // namespace

WorldLabelGuard::~WorldLabelGuard() { Forget(); }

void WorldLabelGuard::Forget() {
    if (_standingAt < 0) return;
    std::vector<WorldLabelGuard*>& standing = Standing();
    WorldLabelGuard* last = standing.back();
    standing[std::size_t(int(_standingAt))] = last;
    last->_standingAt = int(_standingAt);
    standing.pop_back();
    _standingAt = -1;
    _standing.clear();
}

void WorldLabelGuard::Stand(const std::vector<Area>& labels) {
    _standing = labels;
    if (_standingAt >= 0 || labels.empty()) return;
    _standingAt = int(Standing().size());
    Standing().push_back(this);
}

void WorldLabelGuard::Awake() {
    _group = GetComponent<engine::CanvasGroup>();
    if (_group == nullptr) _group = gameObject()->AddComponent<engine::CanvasGroup>();
    _group->SetInteractable(false);
    _group->SetBlocksRaycasts(false);
}

void WorldLabelGuard::OnDisable() {
    Forget();
    if (_group != nullptr) _group->SetAlpha(1.f);
    _seen = true;
}

void WorldLabelGuard::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (_group == nullptr || camera == nullptr) return;
    const float width = float(engine::Screen::width()), height = float(engine::Screen::height());
    const float margin = kMargin * width / 1080.f;
    bool seen = true;
    // The label's texts, found again only once the tree below the label changed, and measured
    // again only once they moved or changed.
    const engine::Transform* top = transform();
    if (!_textsKept || top->treeChangedAt() > _textsReadAt) {
        _textsReadAt = engine::Transform::ReadChangeEpoch();
        _textsKept = true;
        _texts.clear();
        FindTexts(top, _texts);
    } else if (top->changedAt() > _textsReadAt) {
        const std::uint64_t readAt = _textsReadAt;
        _textsReadAt = engine::Transform::ReadChangeEpoch();
        for (Shown& shown : _texts)
            if (ChangedAbove(shown.rect, top, readAt)) Measure(shown);
    }
    const engine::Camera::Projection& projection = ProjectionOf(camera);
    const float nearPlane = camera->nearClipPlane();
    static std::vector<Area> labels;
    labels.clear();
    for (Shown& shown : _texts) {
        if (!shown.shown) continue;
        const glm::mat4 m = shown.rect->localToWorldMatrix();
        if (!shown.placed || std::memcmp(&m, &shown.world, sizeof m) != 0) {
            shown.placed = true;
            shown.world = m;
            for (std::size_t i = 0; i < shown.corners.size(); ++i)
                shown.worldCorners[i] = glm::vec3(m * glm::vec4(shown.corners[i], 1.f));
        }
        Area box;
        bool front = true;
        for (const glm::vec3& corner : shown.worldCorners) {
            const glm::vec3 p = projection.WorldToScreenPoint(corner);
            front = front && p.z > nearPlane;
            box.Add(glm::vec2(p));
        }
        if (front) {
            const float perUnit = shown.width > 0 ? (box.high.x - box.low.x) / shown.width : 0.f;
            labels.push_back(Vexa::Game::UI::TextInk(shown.measure, box, perUnit));
        }
    }
    // The camera may move after this in the frame: the room kept grows by the last frame's move.
    Area all;
    for (const Area& label : labels) {
        all.Add(label.low);
        all.Add(label.high);
    }
    glm::vec2 moved(0.f);
    if (!labels.empty() && static_cast<const glm::vec2&>(_lastLow) != glm::vec2(1e9f))
        moved = glm::abs(all.low - static_cast<const glm::vec2&>(_lastLow));
    _lastLow = labels.empty() ? glm::vec2(1e9f) : all.low;
    const glm::vec2 room = glm::vec2(margin) + moved;
    const Area screen{room, {width - room.x, height - room.y}};
    for (Area label : labels) {
        // Wholly off the screen it is not drawn anyway; partly, the edge would cut it.
        if (!label.Meets(Area{{0.f, 0.f}, {width, height}})) continue;
        if (label.low.x < screen.low.x || label.low.y < screen.low.y || label.high.x > screen.high.x ||
            label.high.y > screen.high.y) {
            seen = false;
            break;
        }
        label.low -= glm::vec2(margin);
        label.high += glm::vec2(margin);
        if (ScreenTexts().Meet(label)) seen = false;
        if (givesWay) {
            const auto meets = [&] {
                for (const WorldLabelGuard* guard : Standing())
                    if (guard != this)
                        for (const Area& standing : guard->_standing)
                            if (standing.Meets(label)) return true;
                return false;
            };
            if (meets()) seen = false;
        }
        if (!seen) break;
    }
    if (!givesWay) {
        if (seen && !labels.empty()) Stand(labels);
        else Forget();
    }
    if (seen != _seen) {
        _seen = seen;
        _group->SetAlpha(seen ? 1.f : 0.f);
    }
}

}  // namespace Vexa::Game::UI::Components::FloatingText
