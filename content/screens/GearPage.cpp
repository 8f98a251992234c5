#include "content/screens/GearPage.h"
#include "content/screens/ScreenKit.h"

#include <algorithm>
#include <string>

#include "platform/canvas/Image.h"
#include "platform/canvas/LayoutElement.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/layout/UIContentSizeFitter.h"
#include "ui/framework/layout/UILayoutGroupGrid.h"
#include "ui/pages/gear/UIGearItemFrame.h"
#include "ui/pages/gear/UIGearMergePanel.h"

namespace content {

namespace {

using Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearMergePanel;
using Vexa::UI::Core::Components::Button::UIButton;

constexpr float kFrameSize = 100.f;
constexpr float kFrameStep = 110.f;
constexpr int kFramesPerRow = 5;
constexpr float kFramePadding = 20.f;

// A rect anchored at its parent's lower-left corner, centred at `centre`.
engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size) {
    auto* rt = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>(name, parent)->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return rt;
}

UIButton* MakeButton(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                     const char* label, glm::vec4 colour) {
    engine::RectTransform* rt = Rect(name, parent, centre, size);
    rt->gameObject()->SetActive(false);
    rt->gameObject()->AddComponent<engine::Image>()->SetColor(colour);
    auto* button = rt->gameObject()->AddComponent<UIButton>();
    button->VisibilityState = UIButton::eVisibility::Shown;
    engine::RectTransform* text = Rect("Label", rt, size / 2.f, size);
    auto* caption = text->gameObject()->AddComponent<engine::Text>();
    caption->SetText(label);
    caption->SetAlignment(engine::TextAlignment::MiddleCenter);
    caption->SetRaycastTarget(false);
    rt->gameObject()->SetActive(true);
    return button;
}

UIGearItemFrame* MakeFrame(const std::string& name, engine::Transform* parent, glm::vec2 centre) {
    return BuildGearItemFrame(name, parent, centre, kFrameSize);
}

// The inventory's scroll view "ItemsScroll": five rows of five frames in view, the rest below,
// clipped by its viewport. Returns the grid the frames go in.
engine::RectTransform* InventoryScroll(engine::Transform* down) {
    namespace Layout = Vexa::Core::UI::Components::Layout;
    const float side = kFrameStep * kFramesPerRow + kFramePadding;
    engine::RectTransform* rect = Rect("ItemsScroll", down, {360.f, 420.f}, {side, side});
    auto* scroll = rect->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    engine::RectTransform* viewport = Rect("Viewport", rect, {side / 2.f, side / 2.f}, {side, side});
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // A faint well behind the frames that also takes the drags between them.
    viewport->gameObject()->AddComponent<engine::Image>()->SetColor({1.f, 1.f, 1.f, 0.04f});
    scroll->SetViewport(viewport);
    engine::RectTransform* items = Rect("Items", viewport, {0.f, 0.f}, {side, side});
    items->SetAnchorMin({0.f, 1.f});
    items->SetAnchorMax({1.f, 1.f});
    items->SetPivot({0.5f, 1.f});
    items->SetSizeDelta({0.f, side});
    items->SetAnchoredPosition({0.f, 0.f});
    auto* grid = items->gameObject()->AddComponent<Layout::Group::UILayoutGroupGrid>();
    const int padding = static_cast<int>(kFramePadding / 2.f);
    grid->SetPadding({padding, padding, padding, padding});
    grid->SetCellSize({kFrameSize, kFrameSize});
    grid->SetSpacing({kFrameStep - kFrameSize, kFrameStep - kFrameSize});
    grid->SetConstraint(Layout::Group::UILayoutGroupGrid::Constraint::FixedColumnCount);
    grid->SetConstraintCount(kFramesPerRow);
    items->gameObject()->AddComponent<Layout::UIContentSizeFitter>()->SetVerticalFit(
        Layout::UIContentSizeFitter::FitMode::PreferredSize);
    // Never shorter than the view, so a short list stays at the view's top.
    items->gameObject()->AddComponent<engine::LayoutElement>()->SetMinHeight(side);
    scroll->SetContent(items);
    return items;
}

}  // namespace

UIGearItemFrame* BuildGearItemFrame(const std::string& name, engine::Transform* parent, glm::vec2 centre, float side) {
    const glm::vec2 size(side);
    engine::RectTransform* rt = Rect(name, parent, centre, size);
    rt->gameObject()->SetActive(false);
    rt->gameObject()->AddComponent<engine::Image>();
    auto* button = rt->gameObject()->AddComponent<UIButton>();
    button->VisibilityState = UIButton::eVisibility::Shown;
    Rect("Frame", rt, size / 2.f, size)->gameObject()->AddComponent<engine::Image>()->SetRaycastTarget(false);
    Rect("Icon", rt, size / 2.f, size * 0.8f)->gameObject()->AddComponent<engine::Image>()->SetRaycastTarget(false);
    // An empty place: a drawn frame round a dark inside.
    engine::RectTransform* empty = Rect("EmptyOverlay", rt, size / 2.f, size);
    auto* emptyLook = empty->gameObject()->AddComponent<engine::Image>();
    emptyLook->SetSprite(screens::UISprite("frame_gear_empty"));
    emptyLook->SetRaycastTarget(false);
    // The worn piece's tick in the top right corner.
    engine::RectTransform* sign = Rect("EquippedSign", rt, {size.x * 0.82f, size.y * 0.82f}, size * 0.3f);
    auto* tick = sign->gameObject()->AddComponent<engine::Image>();
    tick->SetSprite(screens::UISprite("icon_equipped"));
    tick->SetRaycastTarget(false);
    sign->gameObject()->SetActive(false);
    // Along the bottom, in a size that keeps "Lv. 10" inside the frame, so the frames of a row
    // keep their levels apart.
    auto* level = Rect("Level", rt, {size.x / 2.f, side * 0.14f}, {size.x, side * 0.28f})
                      ->gameObject()
                      ->AddComponent<engine::Text>();
    level->SetFontSize(std::max(24.f, side * 0.24f));
    level->SetAlignment(engine::TextAlignment::MiddleCenter);
    level->SetRaycastTarget(false);
    auto* frame = rt->gameObject()->AddComponent<UIGearItemFrame>();
    rt->gameObject()->SetActive(true);
    return frame;
}

UIGearMergePanel* BuildGearMergePanel(engine::RectTransform* parent) {
    engine::RectTransform* panelRect = Rect("GearMergePanel", parent, {360.f, 640.f}, {720.f, 1280.f});
    engine::GameObject* panelObject = panelRect->gameObject();
    panelObject->SetActive(false);
    engine::RectTransform* container = Rect("Container", panelRect, {360.f, 640.f}, {720.f, 1280.f});
    // An opaque panel in the popups' colour: the page below does not show through.
    container->gameObject()->AddComponent<engine::Image>()->SetColor(screens::PopupLook{}.panelColor);

    // Top: main slot, two secondary slots, result slot and the quick merge button.
    engine::RectTransform* top = Rect("Top", container, {360.f, 1000.f}, {720.f, 560.f});
    MakeFrame("MainFrame", Rect("MergeMain", top, {360.f, 400.f}, {120.f, 120.f}), {60.f, 60.f});
    engine::RectTransform* secondary = Rect("MergeMain_1", top, {360.f, 240.f}, {400.f, 120.f});
    MakeFrame("SecondaryFrame1", secondary, {80.f, 60.f});
    MakeFrame("SecondaryFrame2", secondary, {320.f, 60.f});
    MakeFrame("ResultFrame", Rect("MergeResult", top, {600.f, 400.f}, {120.f, 120.f}), {60.f, 60.f});
    MakeButton("QuickMerge", Rect("BottomHolder", top, {360.f, 80.f}, {400.f, 100.f}), {200.f, 50.f}, {300.f, 80.f},
               "Quick Merge", {0.74f, 0.4f, 0.06f, 1.f});

    // Down: the inventory and the merge and close buttons.
    engine::RectTransform* down = Rect("Down", container, {360.f, 360.f}, {720.f, 720.f});
    engine::RectTransform* items = InventoryScroll(down);
    engine::RectTransform* bottom = Rect("BottomPart", down, {360.f, 60.f}, {720.f, 120.f});
    MakeButton("Merge", bottom, {240.f, 60.f}, {260.f, 90.f}, "Merge", {0.2f, 0.62f, 0.3f, 1.f});
    MakeButton("CloseButton", bottom, {560.f, 60.f}, {160.f, 90.f}, "Close", {0.35f, 0.38f, 0.46f, 1.f});

    auto* panel = panelObject->AddComponent<UIGearMergePanel>();
    panel->Container = container->gameObject();
    panel->itemsContainer = items;
    // Inventory frames fill the grid's rows from the top left, one per unit.
    panel->createItemFrame = [](engine::Transform* grid) { return MakeFrame("ItemFrame", grid, {0.f, 0.f}); };
    panelObject->SetActive(true);
    return panel;
}

}  // namespace content
