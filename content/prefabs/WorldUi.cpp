// The screen-side templates the tables name: currency flight particles and weapon frames by
// rarity. The particles' visuals come with the screens that show them; a weapon frame is a
// backing image with the weapon's icon over it, bound to an anvil row through its UIFrameWeapon. The skill cards are
// the screens' own (content/screens), and the water flight unit the track's (Track.cpp).
#include <string>

#include "content/prefabs/WorldFamilies.h"
#include "content/prefabs/WorldTemplate.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "ui/flow/upgrades/UIFrameWeapon.h"

namespace content {
namespace {

constexpr const char* kCurrencies[] = {"cash", "diamond", "energy", "gearstone", "gold", "heroupgrade", "prestige"};
constexpr const char* kRarities[] = {"base", "common", "rare", "epic", "legendary"};

void Empty(engine::GameObject*) {}

// Its owners stretch the frame over their own container; the icon fills the frame.
void BuildWeaponFrame(engine::GameObject* root) {
    static_cast<engine::RectTransform*>(root->transform())->SetSizeDelta({140.f, 140.f});
    root->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* icon = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("Icon", root->transform())->transform());
    icon->SetAnchorMin({0.f, 0.f});
    icon->SetAnchorMax({1.f, 1.f});
    icon->SetOffsetMin({10.f, 10.f});
    icon->SetOffsetMax({-10.f, -10.f});
    auto* image = icon->gameObject()->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    auto* frame = root->AddComponent<Vexa::Game::UI::Frames::UIFrameWeapon>();
    frame->imgIcon = image;
}

}  // namespace

void RegisterWorldUiPrefabs() {
    for (const char* currency : kCurrencies)
        RegisterTemplate(std::string("Prefabs/Currency/particle2d_") + currency, Empty);
    for (const char* rarity : kRarities) {
        RegisterTemplate(std::string("Prefabs/UI/frame_weapon_") + rarity, BuildWeaponFrame, true);
    }
    RegisterTemplate("Prefabs/UI/frame_weapon_anvil_complete", BuildWeaponFrame, true);
}

}  // namespace content
