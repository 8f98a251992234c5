// A shard's flight to the run screen: re-aimed at the evolver slider when its animation has the
// "Position2" position-update clip, left as authored otherwise; it lands, with or without XP,
// only when the flight ends. And a loose part's explosion push when it starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/ZelvoValue.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "game/boot/ScreenHooks.h"
#include "game/track/CollectibleParticleController.h"
#include "game/track/ExplosionForceApplier.h"
#include "game/track/tests/TrackFixture.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

using Vexa::Game::Components::Collectibles::CollectibleParticleController;
using Vexa::Game::Components::Collectibles::ExplosionForceApplier;
namespace Zelvo = Qd::Zelvo::Runtime;

namespace {

class FlightTest : public TrackFixture {
protected:
    // The tracker hook is global and captures this; the destructor resets it so that a later test
    // cannot call into a destroyed fixture.
    FlightTest() {
        slider = engine::GameObject::Create("Slider")->transform();
        slider->SetPosition({4.f, 8.f, 0.f});
        Vexa::Game::ScreenHooks::WaterJetEvolverSliderTracker() = [this] { return slider; };
    }
    ~FlightTest() override { Vexa::Game::ScreenHooks::WaterJetEvolverSliderTracker() = {}; }

    // A shard whose one-second flight is one clip of that kind and name, authored to end 2 up.
    template <typename Clip>
    CollectibleParticleController* Shard(const std::string& clipName) {
        engine::GameObject* root = engine::GameObject::Create("Shard");
        auto* shard = root->AddComponent<CollectibleParticleController>();
        shard->model = engine::GameObject::Create("Model", root->transform())->transform();
        auto* show = engine::GameObject::Create("FbShow", root->transform())->AddComponent<Zelvo::ZelvoPlayer>();
        show->SetTimelineDuration(1.f);
        // Playing once gives the flight an end. The landing tests wait for that end, which a
        // repeating timeline would not give them.
        show->SetPlayLoopType(Zelvo::ZelvoPlayLoopType::Once);
        auto& clip = Zelvo::AddZelvoClip<Clip>(*show, 0.f, 1.f, clipName);
        clip.Targets().AddTarget(shard->model.get());
        // The slider stands at (4, 8, 0) and this authored end is (0, 2, 0), about 7.2 apart, so
        // the final position shows clearly which target was used.
        Zelvo::SetZelvoFromTo(clip.Position(), glm::vec3(0.f), glm::vec3(0.f, 2.f, 0.f));
        shard->fbShow = show;
        return shard;
    }

    engine::Transform* slider = nullptr;
};

}  // namespace

TEST_F(FlightTest, OnlyTheFirstPosition2UpdateClipIsAimedAtTheSliderAndTheShardLandsWhenTheFlightEnds) {
    struct Case {
        const char* what;
        // A factory rather than a finished shard, so each one is created inside its own pass of
        // the loop and flies alone.
        std::function<CollectibleParticleController*()> make;
        glm::vec3 end;
    };
    // Two conditions must hold together for re-aiming: the clip type and the clip name. The second
    // and third cases each break one of them and must keep the authored end.
    const std::vector<Case> cases = {
        {"the update clip named Position2",
         [&] { return Shard<Qd::Zelvo::Modules::ZelvoClipPositionUpdate>("Position2"); },
         {4.f, 8.f, 0.f}},
        {"that name on a plain position clip",
         [&] { return Shard<Qd::Zelvo::Modules::ZelvoClipPosition>("Position2"); },
         {0.f, 2.f, 0.f}},
        {"an update clip of another name",
         [&] { return Shard<Qd::Zelvo::Modules::ZelvoClipPositionUpdate>("Position"); },
         {0.f, 2.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollectibleParticleController* shard = c.make();
        // A frame passes before the flight is played, so the new components have had a chance to
        // start.
        h.Step();
        int arrived = 0;
        shard->ActionOnAnimationComplete.Subscribe([&](CollectibleParticleController*) { ++arrived; });
        shard->SetXP(0.f);  // no XP still arrives
        shard->PlayAnimation();
        // Half of the one-second flight: an arrival reported here would come from the play call,
        // not from the end of the animation.
        h.StepSeconds(0.5f);
        EXPECT_EQ(arrived, 0) << "in flight";
        glm::vec3 last{0.f};
        h.StepUntil(
            [&] {
                // The position is sampled only until arrival is reported, so nothing is read from
                // the shard once its landing has been handled.
                if (arrived == 0) last = shard->model->position();
                return arrived > 0;
            },
            120);
        EXPECT_EQ(arrived, 1);
        // The last sample is from before the landing and may be short of the target by a frame's
        // travel, hence a distance limit instead of equality.
        EXPECT_LT(glm::distance(last, c.end), 0.3f) << last.x << " " << last.y << " " << last.z;
    }
}

TEST_F(FlightTest, ALoosePartIsPushedWhenItStartsOnlyWhenSetTo) {
    for (const bool autoExplode : {true, false}) {
        SCOPED_TRACE(autoExplode);
        engine::GameObject* part = engine::GameObject::Create("Part");
        // The push happens at start, so the part stays inactive until the body, the force and the
        // flag are set.
        part->SetActive(false);
        part->transform()->SetPosition({0.f, 1.f, 0.f});
        auto* body = part->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        // Frozen and without gravity, the part can move only if the applier releases it. With the
        // flag off it must keep both settings and zero velocity.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        auto* applier = part->AddComponent<ExplosionForceApplier>();
        applier->autoExplodeOnStart = autoExplode;
        applier->explosionForce = 10.f;
        // From here to the part at (0, 1, 0) the direction is (0, 2, 1), so y and z velocity must
        // both be positive.
        applier->explosionPosition = {0.f, -1.f, -1.f};  // below and behind: up and forward
        part->SetActive(true);
        h.Step();
        EXPECT_EQ(body->useGravity(), autoExplode);
        EXPECT_EQ(body->constraints() == engine::RigidbodyConstraints::None, autoExplode);
        if (autoExplode) {
            EXPECT_GT(body->velocity().y, 0.f);
            EXPECT_GT(body->velocity().z, 0.f);
        } else {
            EXPECT_EQ(body->velocity(), glm::vec3(0.f));
        }
        engine::Destroy(part);
        h.Step();
    }
}
