/*
 * Builds the widgets that the screens are assembled from, all of them resting on two placements: a
 * fixed box measured from the parent's lower left corner, or a box that fills its parent. A screen
 * or popup takes an inactive root from MakeElementRoot, adds its element component, passes both to
 * WireElement for the fades, fills the container and then activates the root itself. Buttons and
 * page tabs are switched off only while their components are added and then get their former state
 * back. Animations are returned or stored as players, and nothing here starts them.
 */
#include "content/screens/ScreenKit.h"

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoClipScale.h"
#include "animation/modules/ZelvoLookClips.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Sprite.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Resources.h"
#include "platform/input/FingerDown.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UISlider.h"
#include "ui/framework/widgets/UIPagination.h"

namespace content::screens {

using engine::GameObject;
using engine::RectTransform;
using Qd::Zelvo::Runtime::ZelvoPlayer;

// A button's face unless its builder gives another.
const glm::vec4 kButtonColour{0.16f, 0.42f, 0.78f, 1.f};

// Both anchors sit on the parent's lower left corner, so the size delta is the real size and the
// position doesn't move when the parent is resized. In a parent 1080 wide, x 540 is the middle.
engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size) {
    auto* rect = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
    rect->SetAnchorMin({0.f, 0.f});
    rect->SetAnchorMax({0.f, 0.f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(centre);
    return rect;
}

// The anchors span the parent from corner to corner and the offsets are zero, so the box follows
// each later change of the parent's size. The offsets are measured from the anchors and are
// therefore set after them.
engine::RectTransform* Stretch(const std::string& name, engine::Transform* parent) {
    auto* rect = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
    rect->SetAnchorMin({0.f, 0.f});
    rect->SetAnchorMax({1.f, 1.f});
    rect->SetOffsetMin({0.f, 0.f});
    rect->SetOffsetMax({0.f, 0.f});
    return rect;
}

// The image takes no touches, so an icon lying on a button doesn't block the click. The sprite is
// left to the caller.
engine::Image* Icon(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size) {
    auto* image = Rect(name, parent, centre, size)->gameObject()->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// Returned inactive, unlike the result of Button: the caller adds its own button component and
// fields and then has to activate the object. The coloured image is on the inner Container, so the
// face can be changed apart from the object that carries the button.
ButtonFace BuildButtonFace(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                           glm::vec4 colour) {
    ButtonFace parts;
    parts.rect = Rect(name, parent, centre, size);
    parts.rect->gameObject()->SetActive(false);
    parts.face = Stretch("Container", parts.rect);
    parts.face->gameObject()->AddComponent<engine::Image>()->SetColor(colour);
    return parts;
}

// Looks the label up by its child name, so it works only for a button built with a non-empty text;
// Button makes no such child for an empty one.
engine::Text* ButtonLabel(Vexa::UI::Core::Components::Button::UIButton* button) {
    return button->transform()->Find("Label")->GetComponent<engine::Text>();
}

// Alignment isn't set here, so callers that need a certain one set it on the returned text. The
// lower limit for shrinking is the smaller of the requested size and kSmallestTextSize, so a label
// asked for below that size isn't forced above its own request.
engine::Text* Label(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                    const std::string& text, float fontSize) {
    auto* label = Rect(name, parent, centre, size)->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    // Too wide for its box, a label is set smaller (down to a size still read on a phone).
    label->SetBestFit(true, std::min(fontSize, kSmallestTextSize));
    label->SetRaycastTarget(false);
    return label;
}

// An empty label adds no text child, and an empty onClick adds no subscription, so a caller can
// subscribe to OnClickedEvent later.
Vexa::UI::Core::Components::Button::UIButton* Button(const std::string& name, engine::Transform* parent,
                                                     glm::vec2 centre, glm::vec2 size, const std::string& label,
                                                     std::function<void()> onClick) {
    RectTransform* rect = Rect(name, parent, centre, size);
    GameObject* object = rect->gameObject();
    const bool wasActive = object->activeSelf();
    // Off while it is assembled, so the button doesn't go live before its image, visibility state,
    // label and click handler are set.
    object->SetActive(false);
    object->AddComponent<engine::Image>()->SetColor(kButtonColour);
    auto* button = object->AddComponent<Vexa::UI::Core::Components::Button::UIButton>();
    button->VisibilityState = Vexa::UI::Core::Components::Element::UIElement::eVisibility::Shown;
    if (!label.empty())
        Label("Label", rect, size * 0.5f, size, label, 44.f)->SetAlignment(engine::TextAlignment::MiddleCenter);
    if (onClick) button->OnClickedEvent.Subscribe(std::move(onClick));
    object->SetActive(wasActive);
    return button;
}

// A tab carries three full-size looks, for the current, other and disabled state, and enters
// itself in the pagination's list at its index. The pagination may be null, which gives a tab that
// belongs to no list.
Vexa::UI::Core::Components::Pagination::UIPaginationButton* PageTab(
    const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size, const std::string& label,
    Vexa::UI::Core::Components::Pagination::UIPagination* pagination, int index) {
    using Vexa::UI::Core::Components::Pagination::UIPaginationButton;
    using Vexa::UI::Core::Components::Pagination::UIPaginationButtonState;
    RectTransform* rect = Rect(name, parent, centre, size);
    GameObject* object = rect->gameObject();
    const bool wasActive = object->activeSelf();
    object->SetActive(false);
    object->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});  // takes the tab's touches
    auto* tab = object->AddComponent<UIPaginationButton>();
    tab->VisibilityState = Vexa::UI::Core::Components::Element::UIElement::eVisibility::Shown;
    // Each look is an active holder with a hidden Container, and the state component receives that
    // Container to show or hide. The faces take no touches, which leaves them to the clear image
    // on the tab itself.
    auto look = [rect](const char* lookName, glm::vec4 colour) {
        RectTransform* lookRect = Stretch(lookName, rect);
        auto* state = lookRect->gameObject()->AddComponent<UIPaginationButtonState>();
        RectTransform* face = Stretch("Container", lookRect);
        auto* image = face->gameObject()->AddComponent<engine::Image>();
        image->SetColor(colour);
        image->SetRaycastTarget(false);
        face->gameObject()->SetActive(false);
        state->Container = face->gameObject();
        return state;
    };
    tab->CurrentState = look("Current", {0.8f, 0.4f, 0.08f, 1.f});
    tab->OtherState = look("Other", {0.3f, 0.35f, 0.45f, 1.f});
    tab->DisabledState = look("Disabled", {0.2f, 0.2f, 0.2f, 0.6f});
    if (!label.empty())
        Label("Label", rect, size * 0.5f, size, label, 44.f)->SetAlignment(engine::TextAlignment::MiddleCenter);
    if (pagination != nullptr) {
        auto& tabs = pagination->paginationButtons;
        // The list grows on demand, so tabs can be built in any order: index 2 on an empty list
        // makes three places, with 0 and 1 empty until their tabs arrive. Building an index twice
        // replaces the earlier entry. The index must not be negative.
        if (static_cast<int>(tabs.size()) <= index) tabs.resize(static_cast<std::size_t>(index) + 1);
        tabs[static_cast<std::size_t>(index)] = tab;
    }
    object->SetActive(wasActive);
    return tab;
}

Vexa::UI::Core::Components::UISlider* Slider(const std::string& name, engine::Transform* parent, glm::vec2 centre,
                                             glm::vec2 size) {
    RectTransform* rect = Rect(name, parent, centre, size);
    // Neither the bar's image nor its fill takes touches, so the slider works as a display and
    // leaves touches to what lies behind it.
    rect->gameObject()->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* slider = rect->gameObject()->AddComponent<Vexa::UI::Core::Components::UISlider>();
    // The fill, sized by the slider's value; dark enough for a white label over it.
    RectTransform* fill = Stretch("Fill", rect);
    auto* image = fill->gameObject()->AddComponent<engine::Image>();
    image->SetColor({0.16f, 0.52f, 0.26f, 1.f});
    image->SetRaycastTarget(false);
    slider->SetFillRect(fill);
    return slider;
}

namespace {

// A fade of the group from `from` to `to` over the fade time.
ZelvoPlayer* Fade(const std::string& name, engine::Transform* parent, engine::CanvasGroup* group, float from,
                  float to) {
    auto* player = GameObject::Create(name, parent)->AddComponent<ZelvoPlayer>();
    player->SetTimelineDuration(kFadeSeconds);
    auto& clip =
        Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipCanvasGroupAlpha>(*player, 0.f, kFadeSeconds);
    clip.Targets().AddTarget(group);
    Qd::Zelvo::Runtime::SetZelvoFromTo(clip.Alpha(), from, to);
    return player;
}

}  // namespace

// The outer object is for the element component and its fade players, the Container for the
// content and the CanvasGroup. A background image goes on the Container too, so it fades together
// with the content.
ElementRoot MakeElementRoot(const std::string& name, engine::Transform* parent, bool background) {
    ElementRoot root;
    RectTransform* rect = Stretch(name, parent);
    root.object = rect->gameObject();
    root.object->SetActive(false);
    RectTransform* container = Stretch("Container", rect);
    container->gameObject()->AddComponent<engine::CanvasGroup>();
    if (background) container->gameObject()->AddComponent<engine::Image>()->SetColor({0.05f, 0.07f, 0.12f, 0.92f});
    root.container = container;
    return root;
}

// Needs a root from MakeElementRoot, since the CanvasGroup is looked up on its container. The
// players hang on the outer object, beside the container whose alpha they drive.
void WireElement(Vexa::UI::Core::Components::Element::UIElement* element, const ElementRoot& root) {
    element->Container = root.container->gameObject();
    auto* group = root.container->gameObject()->GetComponent<engine::CanvasGroup>();
    element->FbShow = Fade("FbShow", root.object->transform(), group, 0.f, 1.f);
    element->FbHide = Fade("FbHide", root.object->transform(), group, 1.f, 0.f);
}

// Grows by 6 percent in 0.1 s and settles in 0.14 s, which together fill the 0.24 s timeline. The
// target should rest at scale 1, as both ends of the animation are 1.
ZelvoPlayer* BuildClickPunch(engine::Transform* target) {
    auto* player = GameObject::Create("FbClick", target)->AddComponent<ZelvoPlayer>();
    player->SetTimelineDuration(0.24f);
    auto& grow = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipScale>(*player, 0.f, 0.1f);
    grow.Targets().AddTarget(target);
    Qd::Zelvo::Runtime::SetZelvoFromTo(grow.Scale(), glm::vec3(1.f), glm::vec3(1.06f));
    auto& settle = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipScale>(*player, 0.1f, 0.14f);
    settle.Targets().AddTarget(target);
    Qd::Zelvo::Runtime::SetZelvoFromTo(settle.Scale(), glm::vec3(1.06f), glm::vec3(1.f));
    return player;
}

// The first request for a path that doesn't exist yet registers a factory for it, and later
// requests load through the same path. The side therefore counts only at that first registration:
// asking again with another side doesn't change the sprite. A resource already present under the
// path is used as it is.
const engine::Sprite* NamedSprite(const std::string& folder, const std::string& name, float side) {
    const std::string path = folder + "/" + name;
    if (!engine::Resources::Exists(path))
        engine::Resources::RegisterFactory<engine::Sprite>(path, [name, side] {
            // The factory may run after this function has returned, so name and side are captured
            // by value.
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = name;
            sprite->rect = engine::Rect(0.f, 0.f, side, side);
            return sprite;
        });
    return engine::Resources::Load<engine::Sprite>(path);
}

const engine::Sprite* UISprite(const std::string& name) { return NamedSprite("Sprites/UI", name); }

engine::Image* StarIcon(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size) {
    engine::Image* star = Icon(name, parent, centre, size);
    star->SetSprite(UISprite("icon_star"));
    return star;
}

// Expects a root whose container is still to be filled, and returns the background, panel and
// close button for the caller to complete.
PopupParts BuildPopupPanel(const ElementRoot& root, const std::string& title, glm::vec2 size, const PopupLook& look) {
    PopupParts parts;
    if (look.backgroundBesidePanel) {
        // This layer is separate from the panel, so each can be changed or animated alone. It
        // suits a root made without a background; with one, two layers of 0.92 would stack to
        // about 0.99 opacity.
        engine::RectTransform* background = Stretch("Background", root.container);
        parts.background = background->gameObject()->AddComponent<engine::Image>();
        parts.background->SetColor({0.05f, 0.07f, 0.12f, 0.92f});
        background->gameObject()->AddComponent<engine::FingerDown>();
    } else {
        // Here the container's own image serves as the background, so the root must have been made
        // with background set to true; otherwise there is no image to find.
        parts.background = root.container->gameObject()->GetComponent<engine::Image>();
        root.container->gameObject()->AddComponent<engine::FingerDown>();
    }
    // The centre is the middle of a 1080 by 1920 layout. The title box is 300 narrower than the
    // panel, so the panel has to be wider than that.
    parts.panel = Rect("Panel", root.container, {540, 960}, size);
    parts.panel->gameObject()->AddComponent<engine::Image>()->SetColor(look.panelColor);
    // A popup that places its own title passes none: no empty title lies under it. The title
    // keeps clear of the close button.
    if (!title.empty())
        Label("Title", parts.panel, {size.x / 2, size.y - look.titleFromTop}, {size.x - 300, look.titleHeight}, title,
              look.titleFontSize);
    // The button's left edge is 125 from the panel's right side and the title box ends at 150,
    // which keeps 25 between them. No click handler is passed, so the caller subscribes its own
    // way of closing.
    parts.close = Button("ButtonClose", parts.panel, {size.x - 70, size.y - 70}, {110, 110}, "X");
    return parts;
}

}  // namespace content::screens
