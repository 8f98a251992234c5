// The gear weapon's slot beside the weapon bar follows the loadout and the gear unlock.
#include <gtest/gtest.h>

#include "game/testing/GearFixture.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Sprite.h"
#include "platform/tabledb/Fields.h"
#include "ui/flow/hud/SecondaryEquippedGearSlotView.h"

namespace {

using Vexa::Game::UI::Components::WeaponSlots::SecondaryEquippedGearSlotView;

// Tests set the gear state, call Wake(), then read the image and lock that the view drives.
class SecondarySlot : public GearFixture {
protected:
    SecondarySlot() {
        // Whatever path is asked for, the loader hands back gearIcon, so a test knows the gear
        // picture by its address.
        tabledb::AssetField::SetLoader(tabledb::AssetKind::Sprite,
                                       [this](std::string_view) -> void* { return &gearIcon; });
        authored.name = "authored";
        gearIcon.name = "gear";
        engine::GameObject* slot = engine::GameObject::Create<engine::RectTransform>("GearSlot");
        // The slot stays inactive while it is built, so the view has its image and lock before
        // Wake() turns it on.
        slot->SetActive(false);
        image = slot->AddComponent<engine::Image>();
        image->SetSprite(&authored);
        // A tint other than white, so that a swap which leaves the colour behind shows up in
        // either direction.
        image->SetColor({0.2f, 0.3f, 0.4f, 1.f});
        lock = engine::GameObject::Create("Lock", slot->transform());
        view = slot->AddComponent<SecondaryEquippedGearSlotView>();
        view->weaponIconImage = image;
        view->lockIcon = lock;
    }
    // The loader is static and captures this fixture, so it must not outlive it.
    ~SecondarySlot() override { tabledb::AssetField::SetLoader(tabledb::AssetKind::Sprite, nullptr); }
    void Wake() { view->gameObject()->SetActive(true); }
    bool ShowsAuthored() const {
        return image->sprite() == &authored && image->color() == glm::vec4(0.2f, 0.3f, 0.4f, 1.f);
    }

    engine::Sprite authored, gearIcon;
    engine::Image* image = nullptr;
    engine::GameObject* lock = nullptr;
    SecondaryEquippedGearSlotView* view = nullptr;
};

TEST_F(SecondarySlot, LockedGearShowsTheLockAndTheAuthoredPicture) {
    // Locked before Wake(), so the view meets the lock when it first turns on.
    Lock(eGearSet::King);
    Wake();
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_TRUE(ShowsAuthored());
}

TEST_F(SecondarySlot, EquippingAndUnequippingTheGearWeaponSwapsTheIcon) {
    Wake();
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_TRUE(ShowsAuthored()) << "nothing worn";
    // The slot is already awake and is not toggled again, so the icon can change only if the view
    // follows the loadout.
    Manager()->Equip(Manager()->GrantGear(Gear("Robot Blade"), eGearRarity::Common, 1));
    EXPECT_EQ(image->sprite(), &gearIcon);
    EXPECT_EQ(image->color(), glm::vec4(1.f)) << "the gear icon is drawn in white";
    Manager()->Unequip(eGearSlotType::Weapon);
    EXPECT_TRUE(ShowsAuthored());
}

TEST_F(SecondarySlot, ACompletedLevelPicksUpAnUnlockReachedDuringIt) {
    Lock(eGearSet::King);
    Wake();
    ASSERT_TRUE(lock->activeSelf());
    // With no unlock era on any row nothing holds the gear back; the level event then gives the
    // view its cue to look again.
    DB_GearSet::ForEachEntity([](DB_GearSet* row) { row->SetUnlockEra(nullptr); });
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelComplete());
    EXPECT_FALSE(lock->activeSelf());
}

}  // namespace
