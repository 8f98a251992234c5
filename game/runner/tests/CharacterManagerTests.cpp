/*
 * Exercises CharacterManager on a troop with a small animator and, for the rail tests, on a woken
 * rail zone. The first group reads layer weights after fades, resets and death; the later ones
 * step frames and call TickRailRuntime by hand, then read its three result flags and the troop's
 * position. Time passes only through the harness, so the durations in the checks are simulated
 * seconds. Small static helpers are checked directly with fixed inputs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/combat/WeaponInteraction.h"
#include "game/runner/CharacterManager.h"
#include "game/track/StickPieceManager.h"
#include "game/testing/RailTestZone.h"
#include "platform/engine/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/animator/Animator.h"
#include "platform/render/animator/AnimatorController.h"

using Vexa::Game::Components::Characters::CharacterManager;
using namespace Vexa::Game::Components::RailSlideZones;

namespace {

// Five layers (base, rifle, throw, bottom, arrow) and every rail parameter.
std::shared_ptr<engine::AnimatorController> TroopController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    // The order of the names gives the layer indices: Base 0, Rifle 1, Throw 2, Bottom 3, Arrow 4.
    // The index constants and the expected values of the tests rely on it.
    for (const char* name : {"Base", "Rifle", "Throw", "Bottom", "Arrow"}) {
        engine::AnimatorControllerLayer layer;
        layer.name = name;
        for (const char* state : {"Idle", "Die"}) {
            // Only the base layer gets a "Die" state; the other layers hold "Idle" alone.
            if (std::string(state) == "Die" && std::string(name) != "Base") continue;
            engine::AnimatorState s;
            s.name = state;
            s.clip.name = state;
            layer.states.push_back(s);
        }
        controller->layers.push_back(layer);
    }
    using Type = engine::AnimatorControllerParameterType;
    for (const char* name : {"IsJumpHang", "IsHang", "HangShift", "Fast"})
        controller->parameters.push_back({name, Type::Bool});
    for (const char* name : {"JumpHang", "Hang", "Fall", "RailZoneEnd", "Shoot"})
        controller->parameters.push_back({name, Type::Trigger});
    controller->parameters.push_back({"Speed", Type::Float});
    return controller;
}

class Character : public railtest::RailZone {
protected:
    // The fixture's animator is that of the latest character made, and Weights reads that one.
    // With false nothing new is made, so the character gets a null animator as long as no earlier
    // call in the same test created one.
    CharacterManager* MakeCharacter(bool withAnimator = true) {
        engine::GameObject* go = engine::GameObject::Create("Troop");
        if (withAnimator) {
            engine::GameObject* model = engine::GameObject::Create("Model", go->transform());
            animator = model->AddComponent<engine::Animator>();
            animator->SetRuntimeAnimatorController(TroopController());
        }
        CharacterManager* character = go->AddComponent<CharacterManager>();
        character->animator = animator;
        return character;
    }
    // Layers 1 to 4 (the base layer always plays at full weight).
    std::vector<float> Weights() const {
        std::vector<float> w;
        // Entry i of the result belongs to layer i + 1, so {0, 0, 1, 1} means Bottom and Arrow at
        // full weight.
        for (int i = 1; i < 5; ++i) w.push_back(animator->GetLayerWeight(i));
        return w;
    }

    engine::Animator* animator = nullptr;
};

}  // namespace

// Fades are sampled in the middle and at the end, because a newer request has to stop the running
// one without a jump or two fades writing to the same layers.
TEST_F(Character, WeaponLayersFadeToTheFireModesLayerAndANewerFadeTakesOver) {
    CharacterManager* character = MakeCharacter();
    character->SetBottomLayerWeight(1.f);
    character->EnableWeaponLayerForFireMode(2);  // Thrown
    // 0.05 s is about three frames, short enough to catch the Throw layer strictly between 0 and
    // 1.
    h.StepSeconds(0.05f);
    const float midway = animator->GetLayerWeight(CharacterManager::THROW_LAYER_INDEX);
    EXPECT_GT(midway, 0.f);
    EXPECT_LT(midway, 1.f);
    // A second request stops the first where it is and fades on from there.
    character->EnableWeaponLayerForFireMode(3);  // Arrow
    h.StepSeconds(0.3f);
    // Throw has gone back to 0 although its own fade never finished, and the Bottom layer keeps
    // the 1 set at the start, as weapon fades leave it alone.
    EXPECT_EQ(Weights(), (std::vector<float>{0.f, 0.f, 1.f, 1.f}));

    // An unknown fire mode stops the running fade and changes nothing.
    character->DisableWeaponLayers();
    // Two frames start the fade-out without finishing it, which gives the unknown mode a running
    // fade to stop.
    h.Step(2);
    const std::vector<float> stopped = Weights();
    character->EnableWeaponLayerForFireMode(7);
    h.StepSeconds(0.3f);
    EXPECT_EQ(Weights(), stopped);
    // Arrow above 0 proves that the fade was cut short. Had it already ended, the equality above
    // would hold without any stop.
    EXPECT_GT(stopped[3], 0.f);
}

// While the reset is held, the three ways of raising a weight used here have no effect: the bottom
// weight, the faded weapon layer and the immediate one.
TEST_F(Character, TheRailSlidesLayerResetHoldsEveryWeightAtZero) {
    CharacterManager* character = MakeCharacter();
    character->EnableWeaponLayerImmediateForFireMode(0);
    character->SetBottomLayerWeight(1.f);
    EXPECT_EQ(Weights(), (std::vector<float>{1.f, 0.f, 1.f, 0.f}));

    character->SetForceResetAllLayers(true);
    // The weights drop in the call itself, as no frame is stepped in between.
    EXPECT_EQ(Weights(), std::vector<float>(4, 0.f));
    character->SetBottomLayerWeight(1.f);
    character->EnableWeaponLayerForFireMode(0);
    character->EnableWeaponLayerImmediateForFireMode(1);
    // The wait gives a fade wrongly started by the calls above time to show up in the weights.
    h.StepSeconds(0.3f);
    EXPECT_EQ(Weights(), std::vector<float>(4, 0.f));

    character->SetForceResetAllLayers(false);
    // The weight is set again after the release, and this second call has to work where the one
    // under the held reset did not.
    character->SetBottomLayerWeight(1.f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(CharacterManager::BOTTOM_LAYER_INDEX), 1.f);
}

// Starts with Rifle and Bottom at 1, so that a weapon layer and the lower body layer both have
// something to fade from; both are at 0 within half a second.
TEST_F(Character, DeathFadesTheUpperAndLowerLayersOut) {
    CharacterManager* character = MakeCharacter();
    character->EnableWeaponLayerImmediateForFireMode(0);
    character->SetBottomLayerWeight(1.f);
    character->PlayDieAnimation();
    h.StepSeconds(0.5f);
    EXPECT_EQ(Weights(), std::vector<float>(4, 0.f));
}

TEST_F(Character, WithoutAnimatorsEveryAnimationCallIsHarmless) {
    CharacterManager* character = MakeCharacter(false);
    character->SetBottomLayerWeight(1.f);
    character->EnableWeaponLayerForFireMode(0);
    character->DisableWeaponLayers();
    character->PlayDieAnimation();
    character->PlayRailHang();
    // With an animator a portal at a distance makes the troop turn and jump. Here the position is
    // still the origin after half a second.
    character->RotateTowardsPortalAndJump({0.f, 0.f, 10.f});
    h.StepSeconds(0.5f);
    EXPECT_TRUE(character->ShouldShowGearVisuals());
    EXPECT_EQ(character->transform()->position(), glm::vec3(0.f));
}

// Modes 0 and 1 share the Rifle layer, and mode 3 maps to 4 because index 3 is the Bottom layer.
// Modes 4 and -1 have no layer and give -1.
TEST_F(Character, FireModesPickTheirWeaponLayer) {
    const int expected[] = {1, 1, 2, 4, -1, -1};
    const int modes[] = {0, 1, 2, 3, 4, -1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CharacterManager::GetTargetLayerIndex(modes[i]), expected[i]) << modes[i];
}

// A troop whose trigger sits on its own object finds it unless one is set; a trigger on a child
// is not taken.
TEST_F(Character, TakesTheTriggerOnItsOwnObjectWhenNoneIsSet) {
    using Vexa::Game::Components::Weapons::WeaponInteraction;
    engine::GameObject* troop = engine::GameObject::Create("Troop");
    troop->AddComponent<engine::BoxCollider>();
    // The trigger has to be on the object before the manager is added, because the ref is read
    // straight after AddComponent, with no frame in between.
    auto* own = troop->AddComponent<WeaponInteraction>();
    EXPECT_EQ(troop->AddComponent<CharacterManager>()->weaponInteraction.get(), own);

    engine::GameObject* other = engine::GameObject::Create("Other");
    engine::GameObject* child = engine::GameObject::Create("Child", other->transform());
    child->AddComponent<WeaponInteraction>();
    EXPECT_EQ(other->AddComponent<CharacterManager>()->weaponInteraction.get(), nullptr);
}

// The second "Damage" is dropped and the first keeps its place. The line break stands only between
// names, so an empty list gives an empty string.
TEST_F(Character, UpgradeTextListsEachNameOnceInFirstOrder) {
    EXPECT_EQ(CharacterManager::JoinDistinctNames({"Damage", "FireRate", "Damage"}), "Damage\nFireRate");
    EXPECT_EQ(CharacterManager::JoinDistinctNames({}), "");
}

TEST_F(Character, APortalStraightAboveNeitherTurnsNorJumps) {
    CharacterManager* character = MakeCharacter();
    // The portal differs from the troop in height alone, so there is no horizontal direction to
    // face and the call does nothing.
    character->RotateTowardsPortalAndJump({0.f, 5.f, 0.f});
    h.StepSeconds(2.f);
    EXPECT_EQ(character->transform()->position(), glm::vec3(0.f));

    // The same character is used again: the refused call must not leave it in a state that blocks
    // a real jump.
    character->RotateTowardsPortalAndJump({10.f, 0.f, 0.f});
    h.StepSeconds(3.f);
    EXPECT_NEAR(character->transform()->position().x, 10.f, 1e-3f);
    EXPECT_NEAR(character->transform()->forward().x, 1.f, 1e-3f);  // turned to face it
}

TEST_F(Character, TheRailRuntimeOnlyRunsOnAnExistingRail) {
    Wake([](RailGenerator&) {}, false);
    CharacterManager* character = MakeCharacter();
    // The flags start as true so that the check after the first tick proves that a refused tick
    // clears them.
    bool end = true, next = true, fall = true;

    character->BeginRailRuntime(nullptr, 0, -1.2f, 0.5f);
    EXPECT_FALSE(character->IsRailRuntimeActive());
    EXPECT_FALSE(character->TickRailRuntime(0.2f, 2.f, end, next, fall));
    EXPECT_FALSE(end || next || fall);

    // The rails run from 0 to 9. The zone is valid here, so the index alone makes the tick refuse.
    character->BeginRailRuntime(zone, 10, -1.2f, 0.5f);  // one past the last rail
    EXPECT_FALSE(character->TickRailRuntime(0.2f, 2.f, end, next, fall));
    character->SetRailIndex(-1);
    EXPECT_FALSE(character->TickRailRuntime(0.2f, 2.f, end, next, fall));
}

// Until a move towards the rail has started forward progress, a tick adjusts the height but leaves
// z to others.
TEST_F(Character, BeforeForwardProgressATickOnlyFollowsTheSlope) {
    RailGenerator* generator = Wake([](RailGenerator&) {}, false);
    CharacterManager* character = MakeCharacter();
    const glm::vec3 railStart = generator->GetRailWorldStartPosition(2);  // (0, -1, 12), 5 long
    // Starts 3 above the rail and 1 along it, so both a correction in height and an unwanted
    // forward move would be visible.
    character->transform()->SetPosition(railStart + glm::vec3(0.f, 3.f, 1.f));
    character->BeginRailRuntime(zone, 2, -1.2f, 0.5f);
    bool end = false, next = false, fall = false;
    // Thirty frames let the height settle: from y 2 it goes to -1 - 1.2 = -2.2, while z stays at
    // 12 + 1 = 13.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(character->TickRailRuntime(0.2f, 2.f, end, next, fall));
        h.Step();
    }
    EXPECT_NEAR(character->transform()->position().z, railStart.z + 1.f, 1e-4f);   // no forward move
    EXPECT_NEAR(character->transform()->position().y, railStart.y - 1.2f, 1e-2f);  // hangs below the rail
    EXPECT_FALSE(end);

    // Within the end buffer of the rail's end the end is reported.
    character->transform()->SetPosition(railStart + glm::vec3(0.f, 0.f, 4.9f));
    ASSERT_TRUE(character->TickRailRuntime(0.2f, 2.f, end, next, fall));
    // At 4.9 of 5 units, 0.1 is left, which is less than the buffer of 0.2. Rail 3 follows rail 2,
    // so next is reported as well.
    EXPECT_TRUE(end);
    EXPECT_TRUE(next);
    // A negative buffer counts as none.
    character->transform()->SetPosition(railStart + glm::vec3(0.f, 0.f, 4.9f));
    ASSERT_TRUE(character->TickRailRuntime(-3.f, 2.f, end, next, fall));
    // With no buffer the 0.1 left is not yet the end. The flag was true after the previous tick,
    // so this also shows that each tick writes it anew.
    EXPECT_FALSE(end);
}

TEST_F(Character, ForwardProgressCrossesTheRailInItsMoveDuration) {
    RailGenerator* generator = Wake([](RailGenerator&) {}, false);
    CharacterManager* character = MakeCharacter();
    const glm::vec3 lastRail = generator->GetRailWorldStartPosition(9);
    // Reaching the rail through this move is what switches forward progress on; the 0.2 s step
    // leaves room for the 0.1 s move to finish.
    character->MoveTowardsPosition(lastRail, true, 0.1f);
    h.StepSeconds(0.2f);
    ASSERT_TRUE(character->IsRailForwardProgressActive());

    character->BeginRailRuntime(zone, 9, -1.2f, 0.5f);
    // next starts as true, so the false expected at the end must have been written by the tick.
    bool end = false, next = true, fall = false;
    int frames = 0;
    // The cap of 120 frames, two seconds, turns a rail that never ends into a failed check instead
    // of an endless loop.
    while (!end && frames < 120) {
        h.Step();
        ASSERT_TRUE(character->TickRailRuntime(0.2f, 2.f, end, next, fall));
        ++frames;
    }
    EXPECT_TRUE(end);
    EXPECT_FALSE(next);  // the last rail
    // The end counts from 0.2 before the rail's end: 4.8 of 5 units in 0.5 s.
    EXPECT_NEAR(frames / 60.f, 0.48f, 0.04f);
    EXPECT_GE(character->transform()->position().z, lastRail.z + 4.8f);
    // The end is reported by the buffer while the troop is still short of the rail's end; it is
    // not snapped to 5.
    EXPECT_LT(character->transform()->position().z, lastRail.z + 5.f);

    // Ending clears the runtime, the forward progress and the index together, so the next rail
    // starts from a clean state with index -1.
    character->EndRailRuntime();
    EXPECT_FALSE(character->IsRailRuntimeActive());
    EXPECT_FALSE(character->IsRailForwardProgressActive());
    EXPECT_EQ(character->RailIndex(), -1);
}

// Rail 0 is the whole Base tier here, so the main character is spared on 0 and falls from 1 on.
// The third case repeats rail 1 with another character to show that the main flag matters too.
TEST_F(Character, OnlyTheMainCharacterFallsAndNeverOnTheBaseRails) {
    Wake([](RailGenerator&) {}, false);  // the Base tier spans one rail
    struct Case {
        bool main;
        int rail;
        bool falls;
    };
    const Case cases[] = {{true, 0, false}, {true, 1, true}, {false, 1, false}, {true, 9, true}};
    for (const Case& c : cases) {
        // A new character for each case keeps the main flag and the rail state of one case out of
        // the next.
        CharacterManager* character = MakeCharacter();
        character->SetIsMainCharacter(c.main);
        character->BeginRailRuntime(zone, c.rail, -1.2f, 0.5f);
        character->transform()->SetPosition(zone->GetRailGenerator()->GetRailWorldStartPosition(c.rail));
        bool end = false, next = false, fall = false;
        ASSERT_TRUE(character->TickRailRuntime(0.2f, 2.f, end, next, fall));
        EXPECT_EQ(fall, c.falls) << "main " << c.main << " rail " << c.rail;
    }
}

TEST_F(Character, TheMoveDurationEasesTowardsANewTarget) {
    Wake([](RailGenerator&) {}, false);
    CharacterManager* character = MakeCharacter();
    // The move comes first so that forward progress is on when the ticks below run.
    character->MoveTowardsPosition(zone->GetRailGenerator()->GetRailWorldStartPosition(3), true, 0.05f);
    h.StepSeconds(0.1f);
    character->BeginRailRuntime(zone, 3, -1.2f, 1.f);
    // A duration of 0 is asked for, but the value comes to rest near 0.01, so the time to cross a
    // rail never reaches zero.
    character->SetRailMoveDuration(0.f);
    bool end, next, fall;
    h.Step();
    character->TickRailRuntime(0.2f, 2.f, end, next, fall);
    const float afterOne = character->RailMoveDuration();
    EXPECT_LT(afterOne, 1.f);
    // One frame leaves the duration between 0.5 and 1: it has begun to fall but has not jumped to
    // the new target.
    EXPECT_GT(afterOne, 0.5f);
    for (int i = 0; i < 120; ++i) {
        h.Step();
        character->TickRailRuntime(0.2f, 2.f, end, next, fall);
    }
    EXPECT_NEAR(character->RailMoveDuration(), 0.01f, 1e-3f);
}

// The segment rises 2 over 10 units. For {5, 1, 5} the dot product is 1*2 + 5*10 = 52 and the
// squared length 104, so the factor is 0.5 and the result {0, 1, 5}. The other two points give
// factors below 0 and above 1, which are held to the ends.
TEST(CharacterRailGeometry, PointsProjectOntoTheRailSegment) {
    const glm::vec3 a{0.f, 0.f, 0.f}, b{0.f, 2.f, 10.f};
    struct Case {
        glm::vec3 point;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{5.f, 1.f, 5.f}, {0.f, 1.f, 5.f}},  // sideways of the midpoint
        {{0.f, 0.f, -4.f}, a},               // before the start
        {{0.f, 0.f, 40.f}, b},               // past the end
    };
    for (const Case& c : cases) {
        const glm::vec3 q = CharacterManager::ProjectPointOnSegment(c.point, a, b);
        EXPECT_NEAR(glm::length(q - c.expected), 0.f, 1e-5f);
    }
    // Start and end coincide, so the squared length is 0 and no factor can be computed; the start
    // is returned.
    EXPECT_EQ(CharacterManager::ProjectPointOnSegment({3.f, 3.f, 3.f}, a, a), a);
}

TEST_F(Character, ACopyOfATemplateDrivesItsOwnAnimator) {
    CharacterManager* original = MakeCharacter();
    engine::GameObject* copyObject = engine::Instantiate(original->gameObject());
    auto* copy = copyObject->GetComponent<CharacterManager>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->animator.get(), nullptr);
    EXPECT_NE(copy->animator.get(), original->animator.get());
    // The test never sets visualRoot itself; on the copy it has to be the copy's own transform, or
    // turning the copy would turn the original.
    EXPECT_EQ(copy->visualRoot.get(), copyObject->transform());
    copy->SetBottomLayerWeight(1.f);
    EXPECT_FLOAT_EQ(copy->animator->GetLayerWeight(CharacterManager::BOTTOM_LAYER_INDEX), 1.f);
    // The original's weight stays at 0 after the copy's call, which two different animator
    // pointers alone would not prove.
    EXPECT_FLOAT_EQ(original->animator->GetLayerWeight(CharacterManager::BOTTOM_LAYER_INDEX), 0.f);
}

// The held stick is the piece manager somewhere under the character, hidden or not; none holds 0.
TEST_F(Character, TheEstimatedStickLengthIsThePiecesUnderTheCharacter) {
    CharacterManager* character = MakeCharacter();
    EXPECT_EQ(character->GetEstimatedLocalStickLength(), 0.f);

    engine::GameObject* hand = engine::GameObject::Create("Hand", character->transform());
    // The stick sits two levels down, as a child of the hand, so a search of the direct children
    // would miss it.
    engine::GameObject* stickRoot = engine::GameObject::Create("Stick", hand->transform());
    auto* stick = stickRoot->AddComponent<Vexa::Game::Components::Sticks::StickPieceManager>();
    stick->stickPiecesRoot = stickRoot->transform();
    stick->stickPiecePrefab = engine::GameObject::Create("Piece");
    stick->pieceLength = 0.5f;
    // Pieces on both sides count: two right and one left at 0.5 each make 1.5.
    for (bool right : {true, false, true}) stick->AddSinglePieceInstant(right);
    // The stick is hidden before the length is read, so a search that skips inactive objects would
    // return 0 here.
    stickRoot->SetActive(false);
    EXPECT_FLOAT_EQ(character->GetEstimatedLocalStickLength(), 1.5f);
}
