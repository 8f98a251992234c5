// The looks of every character the shipped content registers: a character's gear visuals find its
// outfits on their own object, and its driver and outfits find each other, so a gear change hides
// or brings back the outfit of the character that wears the gear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runner/CharacterClothManager.h"
#include "game/runner/CharacterGearVisualManager.h"
#include "game/runner/CharacterManager.h"
#include "game/testing/ShippedGame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

using namespace Vexa::Game::Components::Characters;

TEST(CharacterLooks, EveryCharacterTemplatesGearVisualsSitBesideItsOutfits) {
    engine::testing::Harness h;
    int dressed = 0;
    for (const engine::GameObject* root : Vexa::Testing::ShippedTemplates(h)) {
        if (root == nullptr) continue;
        for (const CharacterGearVisualManager* gear : root->GetComponentsInChildren<CharacterGearVisualManager>(true)) {
            SCOPED_TRACE(root->name() + ": " + gear->gameObject()->name());
            const CharacterManager* driver = gear->GetComponentInParent<CharacterManager>();
            const engine::GameObject* character = driver != nullptr ? driver->gameObject() : root;
            const auto outfits = character->GetComponentsInChildren<CharacterClothManager>(true);
            if (outfits.empty()) continue;
            ++dressed;
            ASSERT_EQ(outfits.size(), 1u);
            EXPECT_EQ(gear->GetComponent<CharacterClothManager>(), outfits.front())
                << "the gear visuals cannot reach the outfits they hide";
            if (driver != nullptr) {
                EXPECT_EQ(driver->GetComponentInParent<CharacterClothManager>(), outfits.front());
                EXPECT_EQ(outfits.front()->GetComponentInParent<CharacterManager>(), driver);
            }
        }
    }
    EXPECT_GT(dressed, 0) << "the squad's troop template wears outfits and gear";
}
