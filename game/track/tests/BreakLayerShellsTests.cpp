/*
 * Checks how a pile's nested shells hide their children, move their colours outward and decide to
 * close. The first tests drive single hides and cycles on small shells. The later ones build the
 * same pile twice, hit one copy with HideForHit and walk the other one hide at a time, then
 * compare hidden count, recorded names and a text snapshot of the state. The walk is the
 * reference, so a change to the cycling rules has to keep both paths in step.
 */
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

// Supplies four named materials and a root for the shells. The playing flag is set before any
// object is created and cleared in the destructor, because it is static and would otherwise carry
// over into the next test.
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

    // Children are named after the shell plus their index, such as Child0 and Child1, and each
    // carries one renderer while the shell itself has none. The hit tests rely on these names to
    // tell which child was hidden.
    engine::Transform* Shell(const char* name, int renderers) {
        engine::GameObject* shell = engine::GameObject::Create(name, root->transform());
        for (int i = 0; i < renderers; ++i)
            engine::GameObject::Create(std::string(name) + std::to_string(i), shell->transform())
                ->AddComponent<engine::Renderer>();
        return shell->transform();
    }
    // A dash stands both for a shell without a renderer and for a renderer without a material, so
    // tests can tell an unpainted shell from a painted one.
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
    // With three colours the shells start at cycle positions 0, 1 and 2 from the outside in, which
    // gives Red, Green, Blue.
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
    // Each shell takes the colour one place further on, wrapping at the end: positions 0, 1, 2
    // become 1, 2, 0, so Red, Green, Blue turns into Green, Blue, Red.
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
    // A forced cycle needs neither the inner shells nor any colours; the cycle list is empty here,
    // yet the children come back and hiding restarts at index 0.
    EXPECT_TRUE(shells.ForceCycle());
    EXPECT_EQ(shells.NextIndex(), 0);
    EXPECT_NE(shells.TryHideNext(), nullptr);
}

TEST_F(ShellsTest, ShortCyclesReadTheShownColours) {
    BreakLayerShells shells;
    shells.layer1 = Shell("Layer1", 1);
    shells.layer2 = Shell("Layer2", 1);
    shells.core = Shell("Core", 1);
    // These materials must be set before Initialize, which with only two colours reads positions
    // from what the shells show. Green is position 1 of the cycle; Gold is not in it, so the core
    // reports -1.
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
    // An index of -1 marks shells that are switched off, as opposed to used up, so the pile must
    // not report that it should close.
    EXPECT_EQ(shells.NextIndex(), -1);
    EXPECT_EQ(shells.TryHideNext(), nullptr);
    EXPECT_FALSE(shells.ShouldClose());
    EXPECT_FALSE(shells.ForceCycle());
}

namespace {

// One hide per point of damage, as a hit once walked it.
int HideOneByOne(BreakLayerShells& shells, int count, std::size_t keep, std::vector<std::string>& recorded) {
    int hidden = 0;
    for (int i = 0; i < count; ++i) {
        // Each point of damage gets up to three tries: a plain hide, a hide after the normal
        // cycle, and a hide after a forced cycle. The forced one is what keeps a pile without a
        // core going.
        engine::Transform* child = shells.TryHideNext();
        if (!child) {
            shells.TryCycleWhenLayer1Processed();
            child = shells.TryHideNext();
        }
        if (!child && shells.ChildCount() > 0) {
            shells.ForceCycle();
            child = shells.TryHideNext();
        }
        // Reached when even a refilled shell yields no child, as with an empty one; the remaining
        // damage is dropped and the count so far is returned.
        if (!child) break;
        ++hidden;
        // Only the first names up to keep are recorded, while the count goes on for every hide.
        if (recorded.size() < keep) recorded.push_back(child->gameObject()->name());
    }
    return hidden;
}

// The defaults describe a five-child shell with shell 2, a core and four colours, so each entry in
// the test table names only what differs.
struct Pile {
    int children = 5;
    bool shell2 = true;
    bool core = true;
    int colours = 4;
    int destroyed = -1;  // a shell-1 child gone from the scene
    int hiddenBefore = 0;
};

class ShellsHitTest : public ShellsTest {
protected:
    // The order of steps matters. Shown colours are set before Initialize because a short cycle is
    // read from them, the child is destroyed afterwards so that the shells have already been set
    // up with it, and the earlier hides come last so that they meet the gap.
    BreakLayerShells Make(const Pile& p) {
        BreakLayerShells shells;
        shells.layer1 = Shell("Child", p.children);
        if (p.shell2) shells.layer2 = Shell("Layer2", 1);
        if (p.core) shells.core = Shell("Core", 1);
        if (p.shell2 && p.colours < 3)
            shells.layer2->GetChild(0)->GetComponent<engine::Renderer>()->SetSharedMaterial(materials[1]);
        shells.cycle.assign(materials.begin(), materials.begin() + p.colours);
        shells.Initialize(true);
        if (p.destroyed >= 0) engine::DestroyImmediate(shells.layer1->GetChild(p.destroyed)->gameObject());
        for (int i = 0; i < p.hiddenBefore; ++i) shells.TryHideNext();
        return shells;
    }
    // Packs everything a hit may change into one string, so a single comparison covers it. A fresh
    // default pile reads "0 0/1/2 RedGreenBlue 11111": next index, colour positions, shown
    // colours, then one digit per child, 1 for active.
    static std::string State(const BreakLayerShells& s) {
        std::string out = std::to_string(s.NextIndex()) + " " + std::to_string(s.Layer1Index()) + "/" +
                          std::to_string(s.Layer2Index()) + "/" + std::to_string(s.CoreIndex()) + " " +
                          Shown(s.layer1.get()) + (s.layer2 ? Shown(s.layer2.get()) : "") +
                          (s.core ? Shown(s.core.get()) : "") + (s.ShouldClose() ? " closes " : " ");
        for (int i = 0; i < s.layer1->childCount(); ++i)
            out += s.layer1->GetChild(i)->gameObject()->activeSelf() ? '1' : '0';
        return out;
    }
    static std::vector<std::string> Names(const std::vector<engine::Ref<engine::Transform>>& refs) {
        std::vector<std::string> names;
        for (const auto& ref : refs) names.push_back(ref ? ref->gameObject()->name() : "-");
        return names;
    }
};

}  // namespace

// Whatever the damage, a hit leaves the shells as hiding one child per point would: the same
// children hidden and kept, the same count, the same colours and the same closing.
TEST_F(ShellsHitTest, AHitHidesWhatOneHidePerPointWould) {
    const std::vector<Pile> piles = {
        {},                                               // cycles through four colours
        {.children = 3, .colours = 2},                    // a short cycle read from the shells
        {.children = 4, .shell2 = false, .core = false},  // closes on its last child
        {.core = false},                                  // shell 2 without a core: forced cycles
        {.children = 6, .destroyed = 2},                  // a child gone: hiding stops there
        {.children = 6, .destroyed = 0},                  // gone at the shell's start
        {.children = 5, .hiddenBefore = 3},               // earlier hits left the shell part-used
        {.children = 1},                                  // a shell of one child
        {.children = 0},                                  // nothing to hide
    };
    // For the default shell of five, 5 hides every child but does not cycle yet, since the cycle
    // comes with the next hide; 6 is the first damage that crosses into a new round. The large
    // values run through many rounds.
    const std::vector<int> damages = {0, 1, 2, 4, 5, 6, 7, 15, 37, 1000, 20001};
    for (std::size_t p = 0; p < piles.size(); ++p) {
        for (const int damage : damages) {
            for (const std::size_t keep : {std::size_t{1}, std::size_t{15}, std::size_t{100}}) {
                SCOPED_TRACE("pile " + std::to_string(p) + ", damage " + std::to_string(damage) + ", keep " +
                             std::to_string(keep));
                // Both copies are built afresh for each combination, because a hit changes the
                // shells and the comparison needs equal starting states.
                BreakLayerShells walked = Make(piles[p]);
                std::vector<std::string> walkedKept;
                const int walkedHidden = HideOneByOne(walked, damage, keep, walkedKept);
                BreakLayerShells counted = Make(piles[p]);
                std::vector<engine::Ref<engine::Transform>> kept;
                EXPECT_EQ(counted.HideForHit(damage, keep, kept), walkedHidden);
                EXPECT_EQ(Names(kept), walkedKept);
                EXPECT_EQ(State(counted), State(walked));
            }
        }
    }
}

TEST_F(ShellsHitTest, AHugeHitCountsItsRoundsWithoutWalkingThem) {
    const int most = 2147483647;
    BreakLayerShells shells = Make({});
    std::vector<engine::Ref<engine::Transform>> kept;
    EXPECT_EQ(shells.HideForHit(most, 15, kept), most);
    ASSERT_EQ(kept.size(), 15u);
    // Names repeat every five hides, so the eighth one kept is 7 % 5 = 2.
    EXPECT_EQ(Names(kept)[7], "Child2");
    // The shell cycles at hides 6, 11, 16, ...: (most - 1) / 5 times, colours moving round four.
    EXPECT_EQ(shells.NextIndex(), (most - 1) % 5 + 1);
    // The 429496729 cycles leave a remainder of 1 over four colours, so shell 1 shows Green and
    // the core, two places on, is at position 3.
    const int layer1 = (most - 1) / 5 % 4;
    EXPECT_EQ(shells.Layer1Index(), layer1);
    EXPECT_EQ(shells.CoreIndex(), (layer1 + 2) % 4);
    EXPECT_EQ(Shown(shells.layer1.get()), materials[static_cast<std::size_t>(layer1)]->name());
}
