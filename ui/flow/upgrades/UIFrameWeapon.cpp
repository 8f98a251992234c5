#include "ui/flow/upgrades/UIFrameWeapon.h"

#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_Weapons.h"
#include "platform/canvas/Image.h"

namespace Vexa::Game::UI::Frames {

void UIFrameWeapon::Setup(DB_Anvil* _entity) {
    entity = _entity;
    if (!imgIcon || entity == nullptr) return;
    if (const DB_Weapons* weapon = entity->Weapon()) imgIcon->SetSprite(weapon->DefaultIcon());
}

}  // namespace Vexa::Game::UI::Frames
