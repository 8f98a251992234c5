/*
 * Checks how an obstacle loses health, sheds its breakable parts and finally hides. A hit goes
 * from the damage detector to the obstacle, and each part breaks once the remaining health has
 * fallen to that part's share. Build wires the objects and calls DeserializeParameters, which sets
 * the starting health; the tests call it again on copies before hitting them. The copy tests make
 * sure that a copy refers to its own parts and listeners, not to those of its template.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/DamageDetector.h"
#include "game/track/BreakablePart.h"
#include "game/track/ObstacleController.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/CopyCheck.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/Rigidbody.h"

using Vexa::Game::Components::ObjectParameters;
using Vexa::Game::Components::Obstacles::ObstacleController;
using Vexa::Game::Components::Obstacles::BreakableParts::BreakablePart;
using Vexa::Game::Components::Obstacles::BreakableParts::BreakablePartController;
using Vexa::Game::Data::Local::DamageData;

namespace {

class ObstacleTest : public ::testing::Test {
protected:
    // The playing flag is global, so the destructor switches it off for the next test. The harness
    // is a member and therefore exists before the flag is set and until after it is cleared.
    ObstacleTest() { engine::Application::SetIsPlaying(true); }
    ~ObstacleTest() override { engine::Application::SetIsPlaying(false); }

    // An obstacle of 100 health whose model holds `parts` breakable parts.
    void Build(int parts) {
        engine::GameObject* root = engine::GameObject::Create("Obstacle");
        // Kept inactive until every reference is wired, so that no component wakes half set up.
        root->SetActive(false);
        obstacle = root->AddComponent<ObstacleController>();
        // The container is the root and the model hangs below it, so a chunk moved from the model
        // to the container is no longer hidden with the model.
        obstacle->container = root->transform();
        obstacle->modelContainer = engine::GameObject::Create("Model", root->transform())->transform();
        obstacle->damageDetector = engine::GameObject::Create("Hit", root->transform())
                                       ->AddComponent<Vexa::Game::Components::Detectors::DamageDetector>();
        obstacle->maxHealth = 100.f;
        controller = root->AddComponent<BreakablePartController>();
        for (int i = 0; i < parts; ++i) {
            engine::GameObject* chunk =
                engine::GameObject::Create("Part" + std::to_string(i), obstacle->modelContainer.get());
            // Kinematic bodies hold the chunks in place; breaking a part releases its body to
            // physics.
            chunk->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            chunks.push_back(chunk->AddComponent<BreakablePart>());
            // The order in this list decides the order of breaking.
            controller->breakableParts.emplace_back(chunks.back());
        }
        root->SetActive(true);
        obstacle->DeserializeParameters(nullptr);
    }

    void Hit(float damage) {
        DamageData data;
        data.Damage = damage;
        obstacle->damageDetector->ApplyDamage(data);
    }
    // One flag for each chunk in build order. Build adds to the list without clearing it, so
    // chunks of an earlier Build in the same test are included.
    std::vector<bool> Broken() const {
        std::vector<bool> broken;
        for (BreakablePart* p : chunks) broken.push_back(p->IsBroken());
        return broken;
    }

    engine::testing::Harness h;
    ObstacleController* obstacle = nullptr;
    BreakablePartController* controller = nullptr;
    std::vector<BreakablePart*> chunks;
};

}  // namespace

TEST_F(ObstacleTest, PartsBreakAtTheirShareOfHealth) {
    Build(4);
    std::vector<float> breakHealths;
    for (BreakablePart* p : chunks) breakHealths.push_back(p->BreakHealth());
    // Part i of n breaks at 100 * (1 - (i + 1) / n). The last share is 0, so that part holds until
    // the killing hit.
    EXPECT_EQ(breakHealths, (std::vector<float>{75, 50, 25, 0}));

    // The 40 health left is below 75 and 50 but above 25, so two parts break.
    Hit(60.f);
    EXPECT_EQ(Broken(), (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(chunks[0]->rb->isKinematic());
    EXPECT_EQ(chunks[0]->transform()->parent(), obstacle->Container()) << "broken chunks leave the model";
    EXPECT_EQ(controller->BreakedPartsCount(), 2);
    EXPECT_FLOAT_EQ(obstacle->Health(), 40.f);
}

TEST_F(ObstacleTest, TheKillingHitBreaksEverythingThenHides) {
    Build(4);
    int hides = 0;
    obstacle->ActionHide.Subscribe([&] { ++hides; });
    Hit(30.f);
    // The first hit left 70 and broke the part at 75. Reaching 0 breaks the other three, including
    // the one whose share is exactly 0.
    Hit(70.f);  // exactly the health left
    EXPECT_EQ(Broken(), (std::vector<bool>{true, true, true, true}));
    EXPECT_FLOAT_EQ(obstacle->Health(), 0.f);
    EXPECT_FALSE(obstacle->modelContainer->gameObject()->activeSelf());
    // Broken chunks are outside the model by now, so hiding the model does not cover them and each
    // is checked by itself.
    for (BreakablePart* p : chunks) EXPECT_FALSE(p->gameObject()->activeSelf()) << "no hide animation: deactivated";
    EXPECT_EQ(hides, 1);
    Hit(10.f);
    EXPECT_EQ(hides, 1) << "a hidden obstacle ignores hits";
}

TEST_F(ObstacleTest, NonPositiveDamageBreaksNothing) {
    Build(2);
    Hit(0.f);
    Hit(-5.f);
    EXPECT_EQ(Broken(), (std::vector<bool>{false, false}));
}

TEST_F(ObstacleTest, MaxHealthComesFromTheLevelParameters) {
    struct Case {
        const char* value;
        float health;
    };
    // Text that is no number, or is empty, leaves the 100 that Build set.
    for (const Case& c : std::vector<Case>{{"250.5", 250.5f}, {"abc", 100.f}, {"", 100.f}}) {
        SCOPED_TRACE(c.value);
        Build(0);
        ObjectParameters parameters;
        parameters.Params.push_back({"MaxHealth", c.value});
        obstacle->DeserializeParameters(&parameters);
        EXPECT_FLOAT_EQ(obstacle->Health(), c.health);
    }
    // The pointer refers to the last obstacle built, the one given empty text. A whole number is
    // written without decimals.
    ObjectParameters round = *obstacle->SerializeParameters();
    EXPECT_EQ(round.GetParameterValue("MaxHealth"), "100");
}

TEST_F(ObstacleTest, ACopyOfTheTemplateBreaksItsOwnParts) {
    Build(2);
    engine::GameObject* copy = engine::Instantiate(obstacle->gameObject());
    auto* copied = copy->GetComponent<ObstacleController>();
    ASSERT_NE(copied, nullptr);
    copied->DeserializeParameters(nullptr);
    ASSERT_TRUE(copied->modelContainer);
    // The copied reference must lead into the copy's own hierarchy, not back to the template's
    // model.
    EXPECT_EQ(copied->modelContainer->parent(), copy->transform());
    auto* parts = copy->GetComponent<BreakablePartController>();
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->breakableParts.size(), 2u);
    EXPECT_NE(parts->breakableParts[0].get(), chunks[0]);
    // Two parts have shares of 50 and 0, so the hit below, which leaves 40, breaks the first.
    EXPECT_FLOAT_EQ(parts->breakableParts[0]->BreakHealth(), 50.f);

    DamageData data;
    data.Damage = 60.f;
    copied->GetDamage(data);  // the detector itself is not copied yet
    EXPECT_TRUE(parts->breakableParts[0]->IsBroken());
    EXPECT_EQ(Broken(), (std::vector<bool>{false, false})) << "the template is untouched";
}

TEST_F(ObstacleTest, ACopyOfAHitObstacleStartsWholeWithItsOwnListeners) {
    Build(2);
    int templateHits = 0;
    obstacle->ActionGetDamage.Subscribe([&](const DamageData&) { ++templateHits; });
    // Leaves 40 health and one broken chunk outside the model, so the copy is taken from an
    // obstacle that has already changed.
    Hit(60.f);
    ASSERT_EQ(Broken(), (std::vector<bool>{true, false}));

    engine::GameObject* copy = engine::Instantiate(obstacle->gameObject());
    EXPECT_TRUE(engine::testing::CopyDifferences(obstacle->gameObject(), copy).empty());
    auto* copied = copy->GetComponent<ObstacleController>();
    auto* parts = copy->GetComponent<BreakablePartController>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(parts, nullptr);
    // Broken flags and their count belong to the run and start afresh in a copy, even though the
    // source has a broken part.
    EXPECT_EQ(parts->BreakedPartsCount(), 0);
    for (const auto& part : parts->breakableParts) EXPECT_FALSE(part->IsBroken());

    copied->DeserializeParameters(nullptr);
    EXPECT_FLOAT_EQ(copied->Health(), 100.f);
    DamageData data;
    data.Damage = 10.f;
    // The copy drops to 90 while the template keeps its 40. The template's listener still counts
    // only the hit made before copying.
    copied->damageDetector->ApplyDamage(data);
    EXPECT_FLOAT_EQ(copied->Health(), 90.f);
    EXPECT_FLOAT_EQ(obstacle->Health(), 40.f);
    EXPECT_EQ(templateHits, 1) << "the template's listeners stay on the template";
}
