#include "app/LayoutCheck.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <cmath>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "app/UiTree.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/FontMetrics.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "ui/flow/hud/FloatingText.h"
#include "ui/framework/UIButton.h"

namespace vexa::app::LayoutCheck {
namespace {

// Reference-resolution points; half a point of rounding is no fault.
constexpr float kScreenWidth = 1080.f, kScreenHeight = 1920.f;
constexpr float kSlack = 1.f;
// Of a line's box, in ems: the room above the tallest letters and the foot below the baseline.
constexpr float kHead = 0.15f, kFoot = 0.2f;
// World texts drawn smaller than this (reference points) are left out by the window.
constexpr float kSmallestWorldText = 8.f;
// Seen, and opaque enough to hide what is under it.
constexpr float kSeen = 0.05f, kOpaque = 0.5f;

struct Box {
    glm::vec2 low{0.f}, high{0.f};
    bool Empty() const { return high.x - low.x < kSlack || high.y - low.y < kSlack; }
    Box Within(const Box& other) const { return {glm::max(low, other.low), glm::min(high, other.high)}; }
    float Width() const { return high.x - low.x; }
    float Height() const { return high.y - low.y; }
    bool Contains(const Box& other) const {
        return low.x <= other.low.x + kSlack && low.y <= other.low.y + kSlack && high.x >= other.high.x - kSlack &&
               high.y >= other.high.y - kSlack;
    }
};

Box OnScreen(const engine::RectTransform* rect) {
    const auto corners = rect->GetWorldCorners();
    const engine::Canvas* canvas = rect->gameObject()->GetComponentInParent<engine::Canvas>();
    const engine::Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    glm::vec2 low(1e9f), high(-1e9f);
    for (const glm::vec3& corner : corners) {
        const glm::vec2 p = UiTree::ToReference(engine::RectTransformUtility::WorldToScreenPoint(camera, corner));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low, high};
}

// A rect of a canvas in the world, as the main camera sees it; none behind the camera.
std::optional<Box> SeenInWorld(const engine::RectTransform* rect, const engine::Camera& camera) {
    glm::vec2 low(1e9f), high(-1e9f);
    for (const glm::vec3& corner : rect->GetWorldCorners()) {
        const glm::vec3 p = camera.WorldToScreenPoint(corner);
        if (p.z <= camera.nearClipPlane()) return std::nullopt;
        const glm::vec2 r = UiTree::ToReference(glm::vec2(p));
        low = glm::min(low, r);
        high = glm::max(high, r);
    }
    return Box{low, high};
}

// What the rect masks above the object let through; none without a mask.
std::optional<Box> MaskOf(const engine::GameObject* go) {
    std::optional<Box> clip;
    for (const engine::Transform* up = go->transform(); up != nullptr; up = up->parent()) {
        const auto* mask = up->gameObject()->GetComponent<engine::RectMask2D>();
        const auto* rect = dynamic_cast<const engine::RectTransform*>(up);
        if (mask == nullptr || !mask->isActiveAndEnabled() || rect == nullptr) continue;
        const Box box = OnScreen(rect);
        clip = clip ? clip->Within(box) : box;
    }
    return clip;
}

std::string PathOf(const engine::GameObject* go) {
    std::string path = go->name();
    for (const engine::Transform* t = go->transform()->parent(); t != nullptr && t->parent() != nullptr;
         t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

std::string Rounded(const Box& b) {
    return fmt::format("[{:.0f} {:.0f} {:.0f} {:.0f}]", b.low.x, b.low.y, b.high.x - b.low.x, b.high.y - b.low.y);
}

// The box a text's lines cover, as the window sets them: measured at the drawn size and placed by
// the alignment inside the rect.
Box TextBox(const engine::Text& text, const Box& rect) {
    const auto* own = static_cast<const engine::RectTransform*>(text.transform());
    const float perUnit = own->rect().width > 0 ? rect.Width() / own->rect().width : 1.f;
    const std::string& shown = text.parsedText();
    const int lines = int(text.shownLines().size());
    const float width = text.shownWidth() * perUnit;
    const float size = text.shownFontSize() * perUnit;
    const float height = float(lines) * size * engine::FontMetrics::kLineHeight;
    const int align = static_cast<int>(text.alignment());
    const int column = align % 3, row = align / 3;
    const float left = column == 0   ? rect.low.x
                       : column == 1 ? (rect.low.x + rect.high.x - width) * 0.5f
                                     : rect.high.x - width;
    const float top = row == 0   ? rect.high.y
                      : row == 1 ? (rect.low.y + rect.high.y + height) * 0.5f
                                 : rect.low.y + height;
    // The ink: no letter reaches the top of the line box, and only some go down into its foot.
    const bool descends = shown.find_first_of("gjpqyQ,;()[]{}|/@$_") != std::string::npos;
    return {{left, top - height + (descends ? 0.f : kFoot * size)}, {left + width, top - kHead * size}};
}

// A graphic of the screen in front, as drawn.
struct Drawn {
    const engine::GameObject* object;
    const engine::Text* text;  // null for a picture
    Box box;
    bool opaque;
};

const engine::GameObject* PageOf(const engine::GameObject* go) {
    for (const engine::Transform* t = go->transform(); t != nullptr; t = t->parent())
        if (t->gameObject()->name().rfind("UIPage", 0) == 0) return t->gameObject();
    return nullptr;
}

bool OtherPages(const engine::GameObject* a, const engine::GameObject* b) {
    const engine::GameObject* page = PageOf(a);
    return page != nullptr && PageOf(b) != nullptr && page != PageOf(b);
}

bool InTutorial(const engine::GameObject* go) {
    const auto* canvas = go->GetComponentInParent<engine::Canvas>();
    return canvas != nullptr && canvas->rootCanvas()->gameObject()->name() == "Canvas Tutorial";
}

// A picture box with nothing to show: an image with no sprite and no material, seen clearly,
// holding nothing drawn and backing nothing drawn inside it after it, left white or small,
// squarish and of a size of its own (a mark, an icon's place), as the window draws an empty grey
// or coloured square for it. Panels, plates, faint highlights, fills and bars hold or back
// things, stretch or run long.
bool NoPicture(const engine::Image& image, const Box& box, float alpha) {
    if (alpha < 0.3f || image.sprite() != nullptr || image.material() != nullptr ||
        image.type() == engine::Image::Type::Filled)
        return false;
    const auto drawn = [&](const engine::Graphic* g) {
        return g != &image && g->isActiveAndEnabled() && g->color().a > 0.004f;
    };
    for (const engine::Graphic* inside : image.gameObject()->GetComponentsInChildren<engine::Graphic>(false))
        if (drawn(inside)) return false;
    if (const engine::Transform* parent = image.transform()->parent()) {
        bool after = false;
        for (int i = 0; i < parent->childCount(); ++i) {
            const engine::Transform* sibling = parent->GetChild(i);
            if (sibling == image.transform()) {
                after = true;
                continue;
            }
            if (!after || !sibling->gameObject()->activeInHierarchy()) continue;
            for (const engine::Graphic* over : sibling->gameObject()->GetComponentsInChildren<engine::Graphic>(false)) {
                const auto* rect = dynamic_cast<const engine::RectTransform*>(over->transform());
                if (drawn(over) && rect != nullptr && box.Contains(OnScreen(rect))) return false;
            }
        }
    }
    const glm::vec4 c = image.color();
    const bool white = c.r > 0.99f && c.g > 0.99f && c.b > 0.99f;
    const float w = box.Width(), h = box.Height();
    // A mark has a size of its own; a fill or a bar stretched by its anchors grows and shrinks.
    const auto* rect = static_cast<const engine::RectTransform*>(image.transform());
    const bool fixed = rect->anchorMin() == rect->anchorMax();
    const bool mark = fixed && w <= 200.f && h <= 200.f && w >= 0.5f * h && h >= 0.5f * w;
    return white || mark;
}

bool SameButton(const engine::GameObject* a, const engine::GameObject* b) {
    const auto* button = a->GetComponentInParent<Vexa::UI::Core::Components::Button::UIButton>();
    return button != nullptr && button == b->GetComponentInParent<Vexa::UI::Core::Components::Button::UIButton>();
}

// Pictures side by side under one parent, alike in size (a row of frames), lie apart: one partly
// over another (not on one spot, as a look over its twin) hides a part of it.
void CheckRows(const std::vector<Drawn>& seen, std::vector<Fault>& faults) {
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Drawn& a = seen[i];
        if (a.text != nullptr || !a.opaque) continue;
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const Drawn& b = seen[j];
            if (b.text != nullptr || !b.opaque || a.object->transform()->parent() != b.object->transform()->parent())
                continue;
            const glm::vec2 sa = a.box.high - a.box.low, sb = b.box.high - b.box.low;
            if (glm::any(glm::greaterThan(glm::abs(sa - sb), glm::vec2(2.f))) || sa.x < 8.f || sa.y < 8.f) continue;
            const Box meet = a.box.Within(b.box);
            if (meet.Empty()) continue;
            const float share = meet.Width() * meet.Height() / (sa.x * sa.y);
            if (share > 0.95f) continue;  // on one spot: one look of a thing over another
            faults.push_back(
                {Fault::Kind::PicturesOverlap, UiTree::ScreenOf(a.object), PathOf(a.object) + " | " + PathOf(b.object),
                 fmt::format("{} over {}, {:.0f} % of each", Rounded(a.box), Rounded(b.box), share * 100)});
        }
    }
}

struct WorldText {
    const engine::GameObject* object;
    const engine::Text* text;
    Box box;
    float depth;
};

// The texts standing in the world that the main camera sees, as the window draws them.
std::vector<WorldText> WorldTexts() {
    std::vector<WorldText> found;
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return found;
    std::function<void(const engine::Transform*)> walk = [&](const engine::Transform* t) {
        const engine::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        const auto* text = go->GetComponent<engine::Text>();
        const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
        if (text != nullptr && rect != nullptr && text->isActiveAndEnabled() && !text->parsedText().empty() &&
            text->color().a * engine::CanvasGroup::GetEffectiveAlpha(go) > kSeen) {
            if (const std::optional<Box> placed = SeenInWorld(rect, *camera)) {
                const float perUnit = rect->rect().width > 0 ? placed->Width() / rect->rect().width : 0.f;
                const Box ink = TextBox(*text, *placed);
                if (text->shownFontSize() * perUnit >= kSmallestWorldText && !ink.Empty())
                    found.push_back({go, text, ink, camera->WorldToScreenPoint(t->position()).z});
            }
        }
        for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    for (const engine::Canvas* canvas : engine::Canvas::allRootCanvases()) {
        if (!canvas->isActiveAndEnabled() || canvas->renderMode() != engine::Canvas::RenderMode::WorldSpace) continue;
        const float z = camera->WorldToScreenPoint(canvas->transform()->position()).z;
        if (z <= camera->nearClipPlane() || z >= camera->farClipPlane()) continue;
        walk(canvas->transform());
    }
    return found;
}

// The world's texts: each inside the screen or wholly out of it, none over another of its row
// (a hit number grows on its point, over what it hit), and none under a text of the screens
// unless a picture of the screens lies over it there.
void CheckWorld(const std::vector<Drawn>& seen, std::vector<Fault>& faults) {
    using Vexa::Game::UI::Components::FloatingText::FloatingText;
    const Box screen{{0.f, 0.f}, {kScreenWidth, kScreenHeight}};
    // A world text under an opaque picture of the screens (a page's background) is not seen.
    std::vector<WorldText> world;
    for (const WorldText& w : WorldTexts()) {
        const Box shown = w.box.Within(screen);
        const bool covered = std::any_of(seen.begin(), seen.end(), [&](const Drawn& d) {
            return d.text == nullptr && d.opaque && !shown.Empty() && d.box.Contains(shown);
        });
        if (!covered) world.push_back(w);
    }
    for (const WorldText& w : world) {
        const std::string quoted = "\"" + w.text->parsedText() + "\" " + Rounded(w.box);
        if (!w.box.Within(screen).Empty() && !screen.Contains(w.box))
            faults.push_back({Fault::Kind::OffScreen, UiTree::ScreenOf(w.object), PathOf(w.object),
                              quoted + " is cut by the screen's edge"});
    }
    for (std::size_t i = 0; i < world.size(); ++i)
        for (std::size_t j = i + 1; j < world.size(); ++j) {
            const WorldText &a = world[i], &b = world[j];
            // Hit numbers pop up on their point, one over another; over the label of what they
            // hit, it would show twice.
            const int passing = int(a.object->GetComponent<FloatingText>() != nullptr) +
                                int(b.object->GetComponent<FloatingText>() != nullptr);
            if (passing == 2) continue;
            // However far apart in depth the one drawn later covers the other, where on the screen.
            if (a.box.Within(screen).Within(b.box.Within(screen)).Empty()) continue;
            faults.push_back({Fault::Kind::WorldOverlap, UiTree::ScreenOf(a.object),
                              PathOf(a.object) + " | " + PathOf(b.object),
                              "\"" + a.text->parsedText() + "\" " + Rounded(a.box) + " over \"" + b.text->parsedText() +
                                  "\" " + Rounded(b.box)});
        }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Drawn& text = seen[i];
        if (text.text == nullptr) continue;
        // Wholly under a picture drawn after it, the text is not seen.
        bool hidden = false;
        for (std::size_t j = i + 1; j < seen.size() && !hidden; ++j)
            hidden = seen[j].text == nullptr && seen[j].opaque && !SameButton(text.object, seen[j].object) &&
                     seen[j].box.Contains(text.box);
        if (hidden) continue;
        for (const WorldText& w : world) {
            const Box meet = text.box.Within(w.box);
            if (meet.Empty()) continue;
            // A picture of the screens drawn before the text and over the world hides the number there.
            bool under = false;
            for (std::size_t j = 0; j <= i && !under; ++j)
                under = seen[j].text == nullptr && seen[j].opaque && seen[j].box.Contains(meet);
            if (under) continue;
            faults.push_back({Fault::Kind::OverWorld, UiTree::ScreenOf(text.object),
                              PathOf(text.object) + " | " + PathOf(w.object),
                              "\"" + text.text->parsedText() + "\" " + Rounded(text.box) + " over the world's \"" +
                                  w.text->parsedText() + "\" " + Rounded(w.box)});
        }
    }
}

// Where a canvas of the world is drawn among the others: by sorting order, then as found.
std::pair<int, int> DrawnAt(const engine::Canvas* root) { return {root->sortingOrder(), root->GetInstanceID()}; }

const engine::Canvas* RootOf(const engine::GameObject* go) {
    const auto* canvas = go->GetComponentInParent<engine::Canvas>();
    return canvas != nullptr ? canvas->rootCanvas() : nullptr;
}

// A picture of a world canvas seen now, as the main camera sees it.
struct WorldPicture {
    const engine::GameObject* object;
    const engine::Canvas* root;
    Box box;
};

std::vector<WorldPicture> WorldPictures() {
    std::vector<WorldPicture> found;
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return found;
    std::function<void(const engine::Canvas*, const engine::Transform*)> walk = [&](const engine::Canvas* root,
                                                                                    const engine::Transform* t) {
        const engine::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        const auto* image = go->GetComponent<engine::Image>();
        const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
        if (image != nullptr && rect != nullptr && image->isActiveAndEnabled() &&
            image->color().a * engine::CanvasGroup::GetEffectiveAlpha(go) > kSeen)
            if (const std::optional<Box> placed = SeenInWorld(rect, *camera)) found.push_back({go, root, *placed});
        for (int i = 0; i < t->childCount(); ++i) walk(root, t->GetChild(i));
    };
    for (const engine::Canvas* canvas : engine::Canvas::allRootCanvases()) {
        if (!canvas->isActiveAndEnabled() || canvas->renderMode() != engine::Canvas::RenderMode::WorldSpace) continue;
        const float z = camera->WorldToScreenPoint(canvas->transform()->position()).z;
        if (z <= camera->nearClipPlane() || z >= camera->farClipPlane()) continue;
        walk(canvas, canvas->transform());
    }
    return found;
}

// A world number under a box or picture of the screens, or under a picture of another canvas of
// the world drawn after it (a gate's bar over a giant's number), is cut by it.
void CheckWorldUnderPictures(const std::vector<Drawn>& seen, std::vector<Fault>& faults) {
    const Box screen{{0.f, 0.f}, {kScreenWidth, kScreenHeight}};
    const std::vector<WorldPicture> pictures = WorldPictures();
    for (const WorldText& w : WorldTexts()) {
        const Box shown = w.box.Within(screen);
        if (shown.Empty()) continue;
        const std::string quoted = "\"" + w.text->parsedText() + "\" " + Rounded(w.box);
        // Wholly under an opaque picture of the screens it is not seen.
        if (std::any_of(seen.begin(), seen.end(),
                        [&](const Drawn& d) { return d.text == nullptr && d.opaque && d.box.Contains(shown); }))
            continue;
        for (const Drawn& d : seen)
            if (d.text == nullptr && !d.box.Within(shown).Empty())
                faults.push_back({Fault::Kind::OverWorld, UiTree::ScreenOf(d.object),
                                  PathOf(d.object) + " | " + PathOf(w.object),
                                  "a picture " + Rounded(d.box) + " over the world's " + quoted});
        const engine::Canvas* root = RootOf(w.object);
        if (root == nullptr) continue;
        for (const WorldPicture& p : pictures)
            if (p.root != root && DrawnAt(root) < DrawnAt(p.root) && !p.box.Within(shown).Empty())
                faults.push_back({Fault::Kind::WorldOverlap, UiTree::ScreenOf(w.object),
                                  PathOf(p.object) + " | " + PathOf(w.object),
                                  "a picture of the world " + Rounded(p.box) + " over " + quoted});
    }
}

// A button that cannot be pressed shows no word of its action: where a press would do nothing,
// a mark (Claimed, Locked) or nothing stands in its place. Only the button's own flag counts, not
// a fading group's.
void CheckDeadActions(const std::vector<Drawn>& seen, std::vector<Fault>& faults) {
    using Vexa::UI::Core::Components::Button::UIButton;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Drawn& d = seen[i];
        if (d.text == nullptr || !NamesAnAction(d.text->parsedText())) continue;
        const auto* button = d.object->GetComponentInParent<UIButton>();
        if (button == nullptr || button->interactable()) continue;
        // Wholly under a picture drawn after it (a "Loading ad..." face over the button), not seen.
        bool hidden = false;
        for (std::size_t j = i + 1; j < seen.size() && !hidden; ++j)
            hidden = seen[j].text == nullptr && seen[j].opaque && seen[j].box.Contains(d.box);
        if (hidden) continue;
        faults.push_back(
            {Fault::Kind::DeadAction, UiTree::ScreenOf(d.object), PathOf(d.object),
             "\"" + d.text->parsedText() + "\" on " + button->gameObject()->name() + ", which cannot be pressed"});
    }
}

// A text stands on the panel above it: with that panel's picture switched off, it floats loose.
void CheckHiddenPanels(const std::vector<Drawn>& seen, std::vector<Fault>& faults) {
    for (const Drawn& d : seen) {
        if (d.text == nullptr) continue;
        for (const engine::Transform* up = d.object->transform()->parent(); up != nullptr; up = up->parent()) {
            if (up->gameObject()->GetComponent<engine::Canvas>() != nullptr) break;
            const auto* panel = up->gameObject()->GetComponent<engine::Image>();
            const auto* rect = dynamic_cast<const engine::RectTransform*>(up);
            if (panel == nullptr || panel->enabled() || rect == nullptr || !OnScreen(rect).Contains(d.box)) continue;
            faults.push_back(
                {Fault::Kind::HiddenPanel, UiTree::ScreenOf(d.object), PathOf(d.object),
                 "\"" + d.text->parsedText() + "\" shows while its panel " + up->gameObject()->name() + " is hidden"});
            break;
        }
    }
}

}  // namespace

bool NamesAnAction(const std::string& shown) {
    static constexpr const char* kActions[] = {"claim", "collect", "buy", "open", "get", "activate", "watch", "free"};
    std::string first;
    for (char c : shown) {
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) {
            if (!first.empty()) break;
            continue;
        }
        first += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::any_of(std::begin(kActions), std::end(kActions), [&](const char* a) { return first == a; });
}

const char* KindName(Fault::Kind kind) {
    switch (kind) {
        case Fault::Kind::OffScreen: return "off-screen";
        case Fault::Kind::Overlap: return "overlap";
        case Fault::Kind::TooWide: return "too-wide";
        case Fault::Kind::Covered: return "covered";
        case Fault::Kind::TooTall: return "too-tall";
        case Fault::Kind::TooSmall: return "too-small";
        case Fault::Kind::NoPicture: return "no-picture";
        case Fault::Kind::OverWorld: return "over-world";
        case Fault::Kind::WorldOverlap: return "world-overlap";
        case Fault::Kind::PicturesOverlap: return "pictures-overlap";
        case Fault::Kind::DeadAction: return "dead-action";
        case Fault::Kind::HiddenPanel: return "hidden-panel";
    }
    return "?";
}

std::string Describe(const Fault& fault) {
    return std::string(KindName(fault.kind)) + "  " + fault.screen + "  " + fault.element + "  " + fault.detail;
}

std::vector<Fault> Check() {
    std::vector<Fault> faults;
    const engine::GameObject* front = UiTree::TopScreenObject();
    std::vector<Drawn> frontDrawn;  // the screen in front and the hints over it, in drawing order
    std::vector<Drawn> seen;        // every graphic of the screens seen now, in drawing order
    const Box screen{{0.f, 0.f}, {kScreenWidth, kScreenHeight}};
    std::function<void(const engine::Transform*)> walk = [&](const engine::Transform* t) {
        const engine::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
        const auto* graphic = go->GetComponent<engine::Graphic>();
        const auto* text = dynamic_cast<const engine::Text*>(graphic);
        const bool drawnHere = rect != nullptr && graphic != nullptr && graphic->isActiveAndEnabled() &&
                               graphic->color().a > 0.004f && (text == nullptr || !text->parsedText().empty());
        if (drawnHere) {
            const Box placed = OnScreen(rect);
            const std::optional<Box> mask = MaskOf(go);
            Box drawn = text != nullptr ? TextBox(*text, placed) : placed;
            if (mask) drawn = drawn.Within(*mask);
            if (!drawn.Empty()) {
                const std::string where = UiTree::ScreenOf(go), path = PathOf(go);
                if (drawn.low.x < -kSlack || drawn.low.y < -kSlack || drawn.high.x > kScreenWidth + kSlack ||
                    drawn.high.y > kScreenHeight + kSlack)
                    faults.push_back({Fault::Kind::OffScreen, where, path, "drawn at " + Rounded(drawn)});
                const float alpha = graphic->color().a * engine::CanvasGroup::GetEffectiveAlpha(go);
                if (text != nullptr) {
                    const Box ink = TextBox(*text, placed);
                    if (ink.Width() > placed.Width() + kSlack)
                        faults.push_back(
                            {Fault::Kind::TooWide, where, path,
                             fmt::format("\"{}\" is {:.0f} wide at size {:.0f} in a rect {:.0f} wide",
                                         text->parsedText(), ink.Width(), text->shownFontSize(), placed.Width())});
                    if (ink.low.y < placed.low.y - kSlack || ink.high.y > placed.high.y + kSlack)
                        faults.push_back({Fault::Kind::TooTall, where, path,
                                          fmt::format("\"{}\" stands {} in a rect {}", text->parsedText(), Rounded(ink),
                                                      Rounded(placed))});
                    const auto* own = static_cast<const engine::RectTransform*>(text->transform());
                    const float perUnit = own->rect().width > 0 ? placed.Width() / own->rect().width : 1.f;
                    const float size = text->shownFontSize() * perUnit;
                    if (alpha > kSeen && size < kSmallestReadSize - 0.5f)
                        faults.push_back({Fault::Kind::TooSmall, where, path,
                                          fmt::format("\"{}\" is drawn at size {:.1f}", text->parsedText(), size)});
                } else if (const auto* image = dynamic_cast<const engine::Image*>(graphic);
                           image != nullptr && NoPicture(*image, placed, alpha)) {
                    faults.push_back({Fault::Kind::NoPicture, where, path, "an empty box at " + Rounded(drawn)});
                }
                if (alpha > kSeen) {
                    const Drawn d{go, text, drawn.Within(screen), alpha >= kOpaque};
                    seen.push_back(d);
                    if ((front != nullptr && (go == front || go->transform()->IsChildOf(front->transform()))) ||
                        InTutorial(go))
                        frontDrawn.push_back(d);
                }
            }
        }
        for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    // The canvases in the order the window draws them: by their sorting order.
    std::vector<engine::Canvas*> roots;
    for (engine::Canvas* canvas : engine::Canvas::allRootCanvases())
        if (canvas->isActiveAndEnabled() && canvas->renderMode() != engine::Canvas::RenderMode::WorldSpace)
            roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    for (const engine::Canvas* canvas : roots) walk(canvas->transform());

    // A text wholly under an opaque picture drawn after it is hidden (a lock over what it locks);
    // one partly under it is cut.
    std::vector<const Drawn*> texts;
    for (std::size_t i = 0; i < frontDrawn.size(); ++i) {
        const Drawn& text = frontDrawn[i];
        if (text.text == nullptr) continue;
        bool hidden = false;
        for (std::size_t j = i + 1; j < frontDrawn.size() && !hidden; ++j) {
            const Drawn& over = frontDrawn[j];
            if (over.text != nullptr || !over.opaque || text.object->transform()->IsChildOf(over.object->transform()))
                continue;
            // A badge on a button's corner belongs to it; two pages meet only while one slides in.
            if (SameButton(text.object, over.object) || OtherPages(text.object, over.object)) continue;
            if (text.box.Within(over.box).Empty()) continue;
            // A tutorial's hand or hint hides nothing on purpose: what it lies over is covered.
            if (over.box.Contains(text.box) && !InTutorial(over.object)) {
                hidden = true;
            } else {
                faults.push_back(
                    {Fault::Kind::Covered, UiTree::ScreenOf(text.object),
                     PathOf(text.object) + " | " + PathOf(over.object),
                     "\"" + text.text->parsedText() + "\" " + Rounded(text.box) + " under " + Rounded(over.box)});
                break;
            }
        }
        if (!hidden) texts.push_back(&text);
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[i]->box.Within(texts[j]->box).Empty()) continue;
            const engine::GameObject* a = texts[i]->object;
            const engine::GameObject* b = texts[j]->object;
            if (OtherPages(a, b)) continue;
            faults.push_back({Fault::Kind::Overlap, UiTree::ScreenOf(a), PathOf(a) + " | " + PathOf(b),
                              "\"" + texts[i]->text->parsedText() + "\" " + Rounded(texts[i]->box) + " over \"" +
                                  texts[j]->text->parsedText() + "\" " + Rounded(texts[j]->box)});
        }
    CheckRows(seen, faults);
    CheckWorld(seen, faults);
    CheckWorldUnderPictures(seen, faults);
    CheckDeadActions(seen, faults);
    CheckHiddenPanels(seen, faults);
    return faults;
}

}  // namespace vexa::app::LayoutCheck
