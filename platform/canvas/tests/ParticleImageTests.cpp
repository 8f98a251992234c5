/*
 * Runs particle images on simulated time and checks when their landing events fire, what Stop does
 * to particles in flight, and where a particle is on its way. The first test advances whole frames
 * through the harness, because it compares event times with the engine clock; the others call
 * Simulate directly.
 */
#include "platform/canvas/ParticleImage.h"

#include "platform/canvas/tests/CanvasFixture.h"
#include "platform/engine/Time.h"

using namespace engine;
using namespace canvas_test;

namespace {

// Keeps the engine time of each event. The callbacks capture this, so a Landings must not be
// copied or moved once Watch has been called.
struct Landings {
    std::vector<float> first, any, last;
    void Watch(ParticleImage* p) {
        p->onFirstParticleFinished.Subscribe([this] { first.push_back(Time::time()); });
        p->onAnyParticleFinished.Subscribe([this] { any.push_back(Time::time()); });
        p->onLastParticleFinished.Subscribe([this] { last.push_back(Time::time()); });
    }
};

}  // namespace

TEST(ParticleImage, FirstAndLastParticleEventsFireAtTheSimulatedTimes) {
    struct Case {
        float rate, duration, lifetime;
        int count;
        float first, last;  // seconds after Play
    };
    // The first particle leaves at once and lands after one lifetime. The last leaves (count - 1)
    // / rate later: for the second row 4 / 5 + 1 = 1.8 s.
    const Case cases[] = {
        {10, 1, 0.5f, 10, 0.5f, 1.4f},  // 10 leave over a second, the last at 0.9 s
        {5, 1, 1, 5, 1, 1.8f},
        {1, 1, 0.25f, 1, 0.25f, 0.25f},  // one particle: first is last
        {0.4f, 1, 0.5f, 1, 0.5f, 0.5f},  // a positive rate always emits one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " per s for " + std::to_string(c.duration) + " s");
        CanvasFixture f;
        auto* p = CanvasFixture::Place("P", f.root(), 0, 0, 10, 10)->gameObject()->AddComponent<ParticleImage>();
        p->SetEmissionRate(c.rate);
        p->SetDuration(c.duration);
        p->SetLifetime(c.lifetime);
        Landings l;
        l.Watch(p);
        f.harness.Step();
        // Landings hold absolute times, so the start is needed to turn them into seconds after
        // Play.
        const float start = Time::time();
        p->Play();
        const float dt = 0.01f;
        // Runs half a second past the last landing, so that surplus events would show in the
        // counts.
        f.harness.StepSeconds(c.last + 0.5f, dt);
        ASSERT_EQ(l.first.size(), 1u);
        ASSERT_EQ(l.last.size(), 1u);
        EXPECT_EQ(int(l.any.size()), c.count);
        EXPECT_NEAR(l.first[0] - start, c.first, dt + 1e-3f);
        EXPECT_NEAR(l.last[0] - start, c.last, dt + 1e-3f);
        EXPECT_FALSE(p->isPlaying());
    }
}

TEST(ParticleImage, StopEndsEmissionAndTheParticlesInFlightStillLand) {
    CanvasFixture f;
    auto* p = CanvasFixture::Place("P", f.root(), 0, 0, 10, 10)->gameObject()->AddComponent<ParticleImage>();
    p->SetEmissionRate(10);
    p->SetDuration(2);
    p->SetLifetime(1);
    Landings l;
    l.Watch(p);
    p->Play();
    p->Simulate(0.25f);  // particles at 0, 0.1, 0.2 are out
    p->Stop();
    EXPECT_EQ(p->emittedCount(), 3);
    // Longer than the lifetime of 1 s, so all three land. Without Stop, emission would have gone
    // on for 2 s.
    p->Simulate(2.f);
    EXPECT_EQ(l.any.size(), 3u);
    EXPECT_EQ(l.last.size(), 1u);

    // Stopped before anything landed and nothing in flight: no events at all.
    Landings none;
    auto* q = CanvasFixture::Place("Q", f.root(), 0, 0, 10, 10)->gameObject()->AddComponent<ParticleImage>();
    none.Watch(q);
    // Nothing is ever emitted, so playing has to end without a last particle to end it.
    q->SetEmissionRate(0);
    q->Play();
    q->Simulate(5);
    EXPECT_TRUE(none.first.empty() && none.last.empty());
    EXPECT_FALSE(q->isPlaying());
}

TEST(ParticleImage, ParticlesFlyFromTheEmitterToTheAttractor) {
    CanvasFixture f;
    RectTransform* from = CanvasFixture::Place("From", f.root(), 100, 100, 0, 0);
    RectTransform* to = CanvasFixture::Place("To", f.root(), 300, 500, 0, 0);
    auto* p = CanvasFixture::Place("P", f.root(), 0, 0, 10, 10)->gameObject()->AddComponent<ParticleImage>();
    p->SetEmitterConstraintTransform(from);
    p->SetAttractorTarget(to);
    p->SetEmissionRate(1);
    p->SetLifetime(1);
    p->Play();
    p->Simulate(0.5f);
    const auto positions = p->ParticlePositions();
    ASSERT_EQ(positions.size(), 1u);
    // Halfway through its life the one particle is halfway along: (100 + 300) / 2 = 200 and (100 +
    // 500) / 2 = 300.
    EXPECT_NEAR(positions[0].x, 200, 1e-3f);
    EXPECT_NEAR(positions[0].y, 300, 1e-3f);
}
