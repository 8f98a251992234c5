#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/track/BreakLayerShells.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using Vexa::Game::Components::Collectibles::BreakLayerShells;

namespace {

class ShellsTest : public ::testing::Test {
protected:
    ShellsTest() {
        engine::Application::SetIsPlaying(true);
        for (const char* name : {"Red", "Green", "Blue", "Gold"}) {
            materials.push_back(std::make_shared<engine::Material>());
            materials.back()->SetName(name);
        }
        root = engine::GameObject::Create("Pile");
    }
    ~ShellsTest() override { engine::Application::SetIsPlaying(false); }

    engine::Transform* Shell(const char* name, int renderers) {
        engine::GameObject* shell = engine::GameObject::Create(name, root->transform());
        for (int i = 0; i < renderers; ++i)
            engine::GameObject::Create(std::string(name) + std::to_string(i), shell->transform())
                ->AddComponent<engine::Renderer>();
        return shell->transform();
    }
    static std::string Shown(const engine::Transform* shell) {
        const auto* renderer = shell->gameObject()->GetComponentInChildren<engine::Renderer>(true);
        return renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->name() : "-";
    }

    engine::testing::Harness h;
    std::vector<std::shared_ptr<engine::Material>> materials;
    engine::GameObject* root = nullptr;
};

}  // namespace

TEST_F(ShellsTest, UsedUpShellComesBackWithTheColoursMovedOutward) {
    BreakLayerShells shells;
    shells.layer1 = Shell("Layer1", 3);
    shells.layer2 = Shell("Layer2", 1);
    shells.core = Shell("Core", 1);
    shells.cycle = {materials[0], materials[1], materials[2]};
    shells.Initialize(true);
    EXPECT_EQ(Shown(shells.layer1.get()) + Shown(shells.layer2.get()) + Shown(shells.core.get()), "RedGreenBlue");

    EXPECT_FALSE(shells.TryCycleWhenLayer1Processed()) << "children still shown";
    for (int i = 0; i < 3; ++i) EXPECT_NE(shells.TryHideNext(), nullptr);
    EXPECT_EQ(shells.TryHideNext(), nullptr);
    EXPECT_FALSE(shells.ShouldClose()) << "a pile with shell 2 never closes";
    EXPECT_TRUE(shells.TryCycleWhenLayer1Processed());
    EXPECT_EQ(shells.NextIndex(), 0);
    EXPECT_TRUE(shells.layer1->GetChild(2)->gameObject()->activeSelf());
    EXPECT_EQ(Shown(shells.layer1.get()) + Shown(shells.layer2.get()) + Shown(shells.core.get()), "GreenBlueRed");

    for (int i = 0; i < 3; ++i) shells.TryHideNext();
    shells.TryCycleWhenLayer1Processed();
    EXPECT_EQ(Shown(shells.layer1.get()) + Shown(shells.layer2.get()) + Shown(shells.core.get()), "BlueRedGreen");
}

TEST_F(ShellsTest, WithoutShell2ThePileClosesOrAForcedCycleRefillsIt) {
    BreakLayerShells shells;
    shells.layer1 = Shell("Layer1", 2);
    shells.Initialize(true);
    shells.TryHideNext();
    EXPECT_FALSE(shells.ShouldClose());
    shells.TryHideNext();
    EXPECT_TRUE(shells.ShouldClose());
    EXPECT_FALSE(shells.TryCycleWhenLayer1Processed()) << "needs shell 2 and the core";
    EXPECT_TRUE(shells.ForceCycle());
    EXPECT_EQ(shells.NextIndex(), 0);
    EXPECT_NE(shells.TryHideNext(), nullptr);
}

TEST_F(ShellsTest, ShortCyclesReadTheShownColours) {
    BreakLayerShells shells;
    shells.layer1 = Shell("Layer1", 1);
    shells.layer2 = Shell("Layer2", 1);
    shells.core = Shell("Core", 1);
    shells.layer2->GetChild(0)->GetComponent<engine::Renderer>()->SetSharedMaterial(materials[1]);
    shells.core->GetChild(0)->GetComponent<engine::Renderer>()->SetSharedMaterial(materials[3]);
    shells.cycle = {materials[0], materials[1]};
    shells.Initialize(true);
    EXPECT_EQ(shells.Layer2Index(), 1);
    EXPECT_EQ(shells.CoreIndex(), -1) << "a colour outside the cycle";
    EXPECT_EQ(shells.Layer1Index(), 0);
    EXPECT_EQ(Shown(shells.layer1.get()), "-") << "nothing is painted";
}

TEST_F(ShellsTest, ShellsOffHideNothing) {
    BreakLayerShells shells;
    shells.layer1 = Shell("Layer1", 2);
    shells.Initialize(false);
    EXPECT_EQ(shells.NextIndex(), -1);
    EXPECT_EQ(shells.TryHideNext(), nullptr);
    EXPECT_FALSE(shells.ShouldClose());
    EXPECT_FALSE(shells.ForceCycle());
}
