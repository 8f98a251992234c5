// The companion models of the equipped heroes under the anchors of their slots, following the
// loadout notifications of the hero manager.
#include <gtest/gtest.h>

#include "game/meta/heroes/HeroCompanionController.h"
#include "game/meta/heroes/tests/HeroFixture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

namespace {

using Vexa::Game::Components::Hero::HeroCompanionController;

class HeroCompanionTest : public HeroFixture {
protected:
    HeroCompanionTest() {
        engine::GameObject* object = engine::GameObject::Create("HeroCompanions");
        // The object stays inactive until the anchors and the model factory are in place, so the
        // controller starts with both.
        object->SetActive(false);
        companions = object->AddComponent<HeroCompanionController>();
        // The push order matters: Anchor uses the slot number as the index into this list.
        for (const char* name : {"Slot0", "Slot1"})
            companions->slotContainers.push_back(engine::GameObject::Create(name, object->transform())->transform());
        // A model for Blaze's companion template; Frost's template is not registered here.
        engine::Resources::RegisterFactory<engine::GameObject>("Prefabs/Heroes/companion_blaze", [this] {
            model = engine::GameObject::Create("companion_blaze");
            model->SetActive(false);
            // The pointer is built on an empty owner, so it refers to the model without ever
            // deleting it; the object's lifetime stays with the engine.
            return std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, model);
        });
        object->SetActive(true);
    }
    engine::Transform* Anchor(int slot) const { return companions->slotContainers[static_cast<std::size_t>(slot)]; }

    HeroCompanionController* companions = nullptr;
    engine::GameObject* model = nullptr;
};

TEST_F(HeroCompanionTest, EachSlotShowsItsHerosCompanionAndMovesItWithTheHero) {
    DB_Hero* blaze = EquippedBlaze();
    ASSERT_NE(blaze->CompanionPrefab(), nullptr) << "the shipped companion template";
    ASSERT_EQ(Anchor(0)->childCount(), 1);
    EXPECT_EQ(companions->SpawnedHero(0), blaze);

    Heroes()->SetIsPremiumSlotUnlocked(true);
    ASSERT_TRUE(Heroes()->TryEquip(blaze, 1));
    // A step passes before counting, so that the destroyed model has left its old anchor.
    h.Step(1);
    EXPECT_EQ(Anchor(0)->childCount(), 0) << "the old anchor's model is destroyed";
    EXPECT_EQ(Anchor(1)->childCount(), 1);

    // Closing the flag is enough to empty slot 1; no explicit unequip is needed.
    Heroes()->SetIsPremiumSlotUnlocked(false);
    h.Step(1);
    EXPECT_EQ(Anchor(1)->childCount(), 0) << "the premium slot closed";
    EXPECT_EQ(companions->SpawnedHero(1), nullptr);
}

TEST_F(HeroCompanionTest, AHeroWithoutAModelIsRecordedAndShowsNothing) {
    At(0, 1);
    DB_Hero* frost = Hero("Frost");
    // The grant gives Frost to the player while Blaze, the hero before it, is still locked.
    Heroes()->GrantHero(frost);
    ASSERT_TRUE(Heroes()->TryEquip(frost, 0));
    // The hero is recorded even though no visual was spawned, so SpawnedHero alone does not prove
    // that a model exists.
    EXPECT_EQ(companions->SpawnedHero(0), frost);
    EXPECT_EQ(companions->SpawnedVisual(0), nullptr);
    EXPECT_EQ(Anchor(0)->childCount(), 0);
}

}  // namespace
