// The popups of the flow: settings, Energy, next era, era info and the cloud-save prompt. Each
// has a dimmed background that closes it on a tap and a close button shown after 0.5 s.
#include "content/screens/ScreenKit.h"
#include "content/screens/Screens.h"
#include "ui/framework/EraAnimHelper.h"
#include "ui/flow/upgrades/WeaponAnimHelper.h"
#include "data/world/DB_Era.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Sprite.h"
#include "platform/engine/Resources.h"
#include "platform/canvas/Text.h"
#include "platform/input/FingerDown.h"
#include "ui/flow/popups/EraInfoCard.h"
#include "ui/flow/popups/UIPopUpNextEra.h"
#include "ui/flow/popups/UIPopupCloudSavePrompt.h"
#include "ui/flow/popups/UIPopupEraInfo.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIToggle.h"
#include "ui/pages/stages/UIPopUpEnergy.h"
#include "ui/pages/stages/UIPopupSettings.h"

namespace content::screens {

using Vexa::UI::Core::Components::UIToggle;
using Vexa::UI::Core::Components::Element::UIElement;

namespace {

// The flow's popups: titles a size larger.
const PopupLook kFlowLook{.titleFontSize = 64.f};

// Builds a labelled switch, 600 wide: the name takes the left 440 and the state word the right
// 160. The returned toggle is for the popup's field, while onChange is subscribed here.
UIToggle* Toggle(const std::string& name, engine::Transform* parent, glm::vec2 centre, const std::string& label,
                 std::function<void(bool)> onChange) {
    engine::RectTransform* rect = Rect(name, parent, centre, {600, 120});
    // Switched off before the toggle is added, so that it wakes only when its visibility, state
    // text and handler are in place.
    rect->gameObject()->SetActive(false);
    // Left as a raycast target, unlike the decorative pictures of the other popups, so the whole
    // 600 by 120 row can take a tap.
    rect->gameObject()->AddComponent<engine::Image>();
    auto* toggle = rect->gameObject()->AddComponent<UIToggle>();
    toggle->VisibilityState = UIElement::eVisibility::Shown;
    Label("Label", rect, {220, 60}, {440, 120}, label, 44.f);
    // The switch's state in words: there is no picture to show it.
    toggle->toggleText = Label("State", rect, {520, 60}, {160, 120}, "OFF", 44.f);
    // The handler is moved into the subscription, so onChange must not be used after this line.
    toggle->onValueChanged.Subscribe(std::move(onChange));
    rect->gameObject()->SetActive(true);
    return toggle;
}

}  // namespace

// The toggles are kept in the popup's fields as well as given handlers. The handlers hold a plain
// pointer to the popup, which sits on the root above them, so the controls must not be moved out
// to outlive that root.
void BuildSettingsPopup(engine::Transform* canvas) {
    using Vexa::Game::UI::Popups::Settings::UIPopupSettings;
    ElementRoot root = MakeElementRoot("UIPopupSettings", canvas, true);
    auto* popup = root.object->AddComponent<UIPopupSettings>();
    engine::Transform* panel = PopupPanel(popup, root, "Settings", {900, 1200}, kFlowLook);
    popup->toggleSound =
        Toggle("ToggleSound", panel, {450, 900}, "Sound", [popup](bool on) { popup->OnToggleSound(on); });
    popup->toggleHaptic =
        Toggle("ToggleHaptic", panel, {450, 750}, "Haptics", [popup](bool on) { popup->OnToggleHaptic(on); });
    popup->toggleCloudSave =
        Toggle("ToggleCloudSave", panel, {450, 600}, "Cloud save", [popup](bool on) { popup->OnToggleCloudSave(on); });
    // This button and the two below are not stored in any field, so the handler passed here is
    // their only link to the popup.
    Button("ButtonRestorePurchases", panel, {450, 430}, {600, 120}, "Restore purchases",
           [popup] { popup->OnClickButtonRestorePurchases(); });
    // The two 380 wide buttons span 50 to 430 and 470 to 850, which leaves equal margins of 50 in
    // the 900 wide panel.
    Button("ButtonPrivacyPolicy", panel, {240, 200}, {380, 100}, "Privacy policy",
           [popup] { popup->OnClickButtonPrivacyPolicy(); });
    Button("ButtonTermsOfService", panel, {660, 200}, {380, 100}, "Terms of service",
           [popup] { popup->OnClickButtonTermsOfService(); });
    root.object->SetActive(true);
}

void BuildEnergyPopup(engine::Transform* canvas) {
    using Vexa::Game::UI::Popups::Energy::UIPopUpEnergy;
    ElementRoot root = MakeElementRoot("UIPopUpEnergy", canvas, true);
    auto* popup = root.object->AddComponent<UIPopUpEnergy>();
    // Wide enough for three pack cards side by side (330 each).
    engine::Transform* panel = PopupPanel(popup, root, "Out of Energy", {1040, 800}, kFlowLook);
    // Set high in the panel, spanning 545 to 635, so that the space below stays free for the pack
    // cards.
    Label("Message", panel, {520, 590}, {760, 90}, "Energy refills over time.", 48.f);
    root.object->SetActive(true);
}

void BuildNextEraPopup(engine::Transform* canvas) {
    using Vexa::Game::UI::Popups::NextEra::UIPopUpNextEra;
    ElementRoot root = MakeElementRoot("UIPopUpNextEra", canvas, true);
    auto* popup = root.object->AddComponent<UIPopUpNextEra>();
    engine::Transform* panel = PopupPanel(popup, root, "Next Era", {960, 1300}, kFlowLook);
    // Pictures made here ignore raycasts, so they cannot catch a tap meant for something else. The
    // returned image goes straight into a popup field, and no sprite is set yet.
    const auto image = [&](const std::string& name, glm::vec2 centre, glm::vec2 size) {
        auto* img = Rect(name, panel, centre, size)->gameObject()->AddComponent<engine::Image>();
        img->SetRaycastTarget(false);
        return img;
    };
    // Returns nothing because these texts are fixed; the popup keeps no reference to them.
    const auto caption = [&](const std::string& name, glm::vec2 centre, glm::vec2 size, const std::string& text,
                             float fontSize) {
        Label(name, panel, centre, size, text, fontSize)->SetAlignment(engine::TextAlignment::MiddleCenter);
    };
    // The era left behind, an arrow, the era ahead.
    popup->eraIcon1 = image("EraIcon1", {230, 960}, {280, 280});
    caption("EraArrow", {480, 960}, {140, 140}, "\u2192", 110.f);
    popup->eraIcon2 = image("EraIcon2", {730, 960}, {280, 280});
    caption("WeaponsCaption", {480, 750}, {800, 70}, "New weapons", 48.f);
    // The three weapon pictures stand 250 apart around the panel's middle at 480. At 200 wide they
    // leave gaps of 50, and the outer two line up with the era pictures above.
    popup->weaponIcon1 = image("WeaponIcon1", {230, 590}, {200, 200});
    popup->weaponIcon2 = image("WeaponIcon2", {480, 590}, {200, 200});
    popup->weaponIcon3 = image("WeaponIcon3", {730, 590}, {200, 200});
    // The free claim is paid by a rewarded ad: its icon on the button's left.
    popup->gameSpeedButton = Button("ButtonGameSpeed", panel, {480, 280}, {600, 150}, "");
    Icon("AdIcon", popup->gameSpeedButton->transform(), {80, 75}, {90, 90})
        ->SetSprite(engine::Resources::Load<engine::Sprite>("Sprites/icon_currency_adwatch"));
    // A separate label instead of the button's own caption, which would be centred over the icon.
    // The icon ends at 125 and this text starts at 130.
    Label("Label", popup->gameSpeedButton->transform(), {340, 75}, {420, 150}, "Speed x2 (free)", 44.f)
        ->SetAlignment(engine::TextAlignment::MiddleCenter);
    root.object->SetActive(true);
}

void BuildEraInfoPopup(engine::Transform* canvas) {
    using Vexa::Game::UI::Popups::EraInfo::UIPopupEraInfo;
    ElementRoot root = MakeElementRoot("UIPopupEraInfo", canvas, true);
    auto* popup = root.object->AddComponent<UIPopupEraInfo>();
    engine::Transform* panel = PopupPanel(popup, root, "Eras", {960, 1500}, kFlowLook);
    // The popup has four separately named fields for blocks and four for card lists. These arrays
    // of pointers let one loop fill them: t = 0 writes contentTimeline1 and eraCardsTimeline1.
    // Both arrays must keep the same order.
    engine::Ref<engine::GameObject>* blocks[] = {&popup->contentTimeline1, &popup->contentTimeline2,
                                                 &popup->contentTimeline3, &popup->contentTimeline4};
    UIPopupEraInfo::Cards* lists[] = {&popup->eraCardsTimeline1, &popup->eraCardsTimeline2, &popup->eraCardsTimeline3,
                                      &popup->eraCardsTimeline4};
    for (int t = 0; t < 4; ++t) {
        // The four blocks share one rect, so they overlap if shown together. Their names count
        // from 1, while t counts from 0.
        engine::RectTransform* block = Rect("ContentTimeline" + std::to_string(t + 1), panel, {480, 520}, {900, 1100});
        *blocks[t] = block->gameObject();
        // The cards come from the data, not from a fixed count: a timeline without eras leaves an
        // empty block and an empty list.
        const std::vector<DB_Era*> eras = Vexa::Core::Data::ErasOfTimeline(Vexa::Core::Data::TimelineAt(t));
        for (std::size_t i = 0; i < eras.size(); ++i) {
            // Cards run downwards 300 apart, so at 260 high they have gaps of 40: the first three
            // are centred at 950, 650 and 350.
            engine::RectTransform* card =
                Rect("EraCard" + std::to_string(i + 1), block, {450, 950 - 300.f * static_cast<float>(i)}, {820, 260});
            card->gameObject()->SetActive(false);
            card->gameObject()->AddComponent<engine::Image>()->SetRaycastTarget(false);
            auto* info = card->gameObject()->AddComponent<EraInfoCard>();
            // The era must be set while the card is still inactive, so that the card already knows
            // it on waking.
            info->unlockEra = eras[i];
            info->eraNameText = Label("Name", card, {520, 130}, {560, 80}, "", 48.f);
            info->eraImage = Rect("Picture", card, {120, 130}, {200, 200})->gameObject()->AddComponent<engine::Image>();
            // Locked and Done use the same spot on the card, and both start hidden until the era's
            // state is known.
            info->lockMockup = Label("Locked", card, {700, 60}, {200, 60}, "Locked", 36.f)->gameObject();
            info->completeMockup = Label("Completed", card, {700, 60}, {200, 60}, "Done", 36.f)->gameObject();
            info->lockMockup->SetActive(false);
            info->completeMockup->SetActive(false);
            card->gameObject()->SetActive(true);
            // Added in the order of the timeline's eras, so a card's index in the list equals its
            // era's index.
            lists[t]->push_back(card);
        }
    }
    // What the last era change brought: the era left and the current one, with their weapons.
    using Vexa::Game::Helpers::EraAnimHelper;
    using Vexa::Game::Helpers::WeaponAnimHelper;
    // Under the title: the era left, an arrow and the current era, each named below its picture;
    // then the weapon of the era left, an arrow and the current era's weapon, with their damage.
    engine::RectTransform* change = Rect("EraChange", panel, {480, 1220}, {900, 260});
    change->gameObject()->AddComponent<engine::Image>()->SetColor({0.12f, 0.15f, 0.23f, 1.f});
    change->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // Returns the text so that era names can be stored in fields; for the arrows the result is
    // ignored.
    const auto centred = [&](const std::string& name, glm::vec2 centre, glm::vec2 size, const std::string& text,
                             float fontSize) {
        engine::Text* label = Label(name, change, centre, size, text, fontSize);
        label->SetAlignment(engine::TextAlignment::MiddleCenter);
        return label;
    };
    auto* eras = change->gameObject()->AddComponent<EraAnimHelper>();
    eras->Era1Image = Icon("Era1Image", change, {100, 160}, {130, 130});
    eras->Era1Text = centred("Era1Text", {100, 50}, {180, 50}, "", 28.f);
    centred("EraArrow", {210, 160}, {70, 80}, "\u2192", 60.f);
    eras->Era2Image = Icon("Era2Image", change, {320, 160}, {130, 130});
    eras->Era2Text = centred("Era2Text", {320, 50}, {180, 50}, "", 28.f);
    auto* weapons = change->gameObject()->AddComponent<WeaponAnimHelper>();
    // Builds one weapon column around x and delivers two results: the damage text through the
    // reference, and the holder as the return value. For x = 520 the damage icon is centred at 485
    // and the text at 538. The holder gets no picture here.
    const auto weapon = [&](const std::string& name, float x, engine::Ref<engine::Text>& damage) {
        engine::RectTransform* holder = Rect(name, change, {x, 160}, {110, 110});
        Icon(name + "DamageIcon", change, {x - 35, 50}, {34, 34})
            ->SetSprite(engine::Resources::Load<engine::Sprite>("Sprites/icon_stat_damage"));
        damage = Label(name + "Damage", change, {x + 18, 50}, {80, 50}, "0", 28.f);
        // Aligned left so that the number begins beside its icon, however many digits it has.
        damage->SetAlignment(engine::TextAlignment::MiddleLeft);
        return holder;
    };
    // The arrow at 615 is midway between the first weapon at 520 and the second at 710; the third
    // follows at 830 without an arrow of its own.
    weapons->weapon1Parent = weapon("Weapon1", 520, weapons->weapon1DamageValueText);
    centred("WeaponArrow", {615, 160}, {70, 80}, "\u2192", 60.f);
    weapons->weapon2Parent = weapon("Weapon2", 710, weapons->weapon2DamageValueText);
    weapons->weapon3Parent = weapon("Weapon3", 830, weapons->weapon3DamageValueText);
    // Refreshes the era display at the start of each showing, since the current era can change
    // after the popup is built. Here eras is the helper component, not the list of the same name
    // inside the loop above.
    popup->ActionShowStart.Subscribe([eras] { eras->UpdateEraDisplay(); });
    root.object->SetActive(true);
}

void BuildCloudSavePrompt(engine::Transform* canvas) {
    using Vexa::Game::UI::Popups::CloudSave::UIPopupCloudSavePrompt;
    ElementRoot root = MakeElementRoot("UIPopupCloudSavePrompt", canvas, true);
    auto* popup = root.object->AddComponent<UIPopupCloudSavePrompt>();
    engine::Transform* panel = PopupPanel(popup, root, "Cloud Save", {900, 800}, kFlowLook);
    Label("Message", panel, {450, 460}, {760, 200}, "Keep your progress safe in the cloud.", 44.f);
    // No handler is passed; the popup gets the button through this field, which therefore has to
    // be set before the root is activated.
    popup->btnEnable = Button("ButtonEnable", panel, {450, 200}, {460, 140}, "Enable");
    root.object->SetActive(true);
}

}  // namespace content::screens
