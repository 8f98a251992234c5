#include "app/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "app/UiTree.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/FontMetrics.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIButton.h"

namespace vexa::app::LayoutCheck {
namespace {

// Reference-resolution points; half a point of rounding is no fault.
constexpr float kScreenWidth = 1080.f, kScreenHeight = 1920.f;
constexpr float kSlack = 1.f;
// Of a line's box, in ems: the room above the tallest letters and the foot below the baseline.
constexpr float kHead = 0.15f, kFoot = 0.2f;

struct Box {
    glm::vec2 low{0.f}, high{0.f};
    bool Empty() const { return high.x - low.x < kSlack || high.y - low.y < kSlack; }
    Box Within(const Box& other) const { return {glm::max(low, other.low), glm::min(high, other.high)}; }
    float Width() const { return high.x - low.x; }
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

bool SameButton(const engine::GameObject* a, const engine::GameObject* b) {
    const auto* button = a->GetComponentInParent<Vexa::UI::Core::Components::Button::UIButton>();
    return button != nullptr && button == b->GetComponentInParent<Vexa::UI::Core::Components::Button::UIButton>();
}

}  // namespace

const char* KindName(Fault::Kind kind) {
    switch (kind) {
        case Fault::Kind::OffScreen: return "off-screen";
        case Fault::Kind::Overlap: return "overlap";
        case Fault::Kind::TooWide: return "too-wide";
        case Fault::Kind::Covered: return "covered";
    }
    return "?";
}

std::string Describe(const Fault& fault) {
    return std::string(KindName(fault.kind)) + "  " + fault.screen + "  " + fault.element + "  " + fault.detail;
}

std::vector<Fault> Check() {
    std::vector<Fault> faults;
    const engine::GameObject* front = UiTree::TopScreenObject();
    std::vector<Drawn> frontDrawn;  // in drawing order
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
                if (text != nullptr) {
                    const float width = TextBox(*text, placed).Width();
                    if (width > placed.Width() + kSlack)
                        faults.push_back(
                            {Fault::Kind::TooWide, where, path,
                             fmt::format("\"{}\" is {:.0f} wide at size {:.0f} in a rect {:.0f} wide",
                                         text->parsedText(), width, text->shownFontSize(), placed.Width())});
                }
                const float alpha = graphic->color().a * engine::CanvasGroup::GetEffectiveAlpha(go);
                if (front != nullptr && alpha > 0.05f &&
                    (go == front || go->transform()->IsChildOf(front->transform())))
                    frontDrawn.push_back({go, text, drawn.Within(screen), alpha >= 0.5f});
            }
        }
        for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    for (const engine::Canvas* canvas : engine::Canvas::allRootCanvases())
        if (canvas->isActiveAndEnabled() && canvas->renderMode() != engine::Canvas::RenderMode::WorldSpace)
            walk(canvas->transform());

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
            if (over.box.Contains(text.box)) {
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
    return faults;
}

}  // namespace vexa::app::LayoutCheck
