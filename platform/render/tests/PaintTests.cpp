#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/paint/ChannelCounter.h"
#include "platform/render/paint/PaintBrush.h"
#include "platform/render/paint/PaintableMesh.h"
#include "platform/render/paint/PaintableMeshTexture.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/render/tests/RenderTestSupport.h"

namespace engine {
namespace {

// A 10 x 10 road quad at the origin, 16 x 16 pixels, fully painted.
PaintableMeshTexture* MakeSurface(const char* name, Transform* parent = nullptr, glm::vec3 at = {}) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale({10, 1, 10});
    go->AddComponent<MeshFilter>()->SetSharedMesh(test::MakeQuad());
    auto* t = go->AddComponent<PaintableMeshTexture>();
    t->SetSize(16, 16);  // before first use: the grid is built then
    t->SetStartColor({1, 1, 1, 1});
    return t;
}

TEST(MeshPainting, ErasingAlphaLowersTheCounterAndPaintingRaisesIt) {
    testing::Harness h;
    auto* road = GameObject::Create("Road");
    auto* counter = road->AddComponent<ChannelCounter>();
    PaintableMeshTexture* surface = MakeSurface("Ground", road->transform());
    EXPECT_EQ(counter->Total(), 0);  // activated before the first frame
    h.Step();
    ASSERT_EQ(counter->Total(), 256);
    ASSERT_EQ(counter->CountA(), 256);
    EXPECT_FLOAT_EQ(counter->RatioA(), 1.f);

    PaintBrush erase{PaintChannel::Alpha, PaintBrush::Mode::Erase, 2.f};
    const int erased = erase.PaintAt(glm::vec3(0, 0, 0));
    EXPECT_GT(erased, 0);
    const int afterErase = counter->CountA();
    EXPECT_EQ(afterErase, 256 - erased);
    EXPECT_LT(counter->RatioA(), 1.f);
    EXPECT_EQ(counter->CountR(), 256);  // other channels untouched

    // The same stroke again changes nothing; a stroke elsewhere lowers it further.
    EXPECT_EQ(erase.PaintAt(glm::vec3(0, 0, 0)), 0);
    erase.PaintAt(glm::vec3(4, 0, 4));
    const int afterSecond = counter->CountA();
    EXPECT_LT(afterSecond, afterErase);

    PaintBrush paint{PaintChannel::Alpha, PaintBrush::Mode::Paint, 2.f};
    paint.PaintAt(glm::vec3(0, 0, 0));
    EXPECT_EQ(counter->CountA(), afterSecond + erased);  // the two strokes did not overlap
    EXPECT_TRUE(surface->activated());
}

struct StrokeCase {
    const char* name;
    glm::vec3 point;
    float radius;
    int expectedChanged;
};

class BrushStrokes : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(BrushStrokes, ReachThePixelsWithinTheRadius) {
    testing::Harness h;
    const StrokeCase k = GetParam();
    MakeSurface("Ground");
    h.Step();
    PaintBrush erase{PaintChannel::Red, PaintBrush::Mode::Erase, k.radius};
    EXPECT_EQ(erase.PaintAt(k.point), k.expectedChanged);
}

// Pixel centres sit every 10/16 world units from -4.6875 to 4.6875.
INSTANTIATE_TEST_SUITE_P(Table, BrushStrokes,
                         ::testing::Values(StrokeCase{"CoversEverything", {0, 0, 0}, 8.f, 256},
                                           StrokeCase{"CentreFour", {0, 0, 0}, 0.5f, 4},
                                           StrokeCase{"OneCorner", {-4.6875f, 0, -4.6875f}, 0.1f, 1},
                                           StrokeCase{"AboveTheSurfaceMisses", {0, 3, 0}, 2.f, 0},
                                           StrokeCase{"ZeroRadius", {0, 0, 0}, 0.f, 0}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A large texture on a turned, unevenly scaled quad far from the origin: a stroke reaches every
// pixel whose centre lies within its radius and no other (pixels right on the edge aside), so
// the parts of the surface a stroke skips as out of reach hold none it should have painted.
TEST(MeshPainting, AStrokeOnATurnedFarSurfaceReachesExactlyThePixelsWithinItsRadius) {
    testing::Harness h;
    auto* go = GameObject::Create("Far");
    go->transform()->SetPosition({300.f, 2.f, 800.f});
    go->transform()->SetRotation(glm::angleAxis(glm::radians(30.f), glm::vec3(0, 1, 0)));
    go->transform()->SetLocalScale({10.f, 1.f, 4.f});
    go->AddComponent<MeshFilter>()->SetSharedMesh(test::MakeQuad());
    auto* t = go->AddComponent<PaintableMeshTexture>();
    constexpr int kSide = 64;
    t->SetSize(kSide, kSide);
    t->SetStartColor({1, 1, 1, 1});
    h.Step();
    const glm::mat4 m = go->transform()->localToWorldMatrix();
    // The quad's pixel centre (x, y) lies at (u - 0.5, 0, v - 0.5) in object space.
    const auto world = [&](int x, int y) {
        return glm::vec3(m * glm::vec4((x + 0.5f) / kSide - 0.5f, 0.f, (y + 0.5f) / kSide - 0.5f, 1.f));
    };
    struct Stroke {
        glm::vec3 at;
        float radius;
    };
    const Stroke strokes[] = {{world(10, 50), 0.9f},
                              {world(0, 0), 1.7f},
                              {world(40, 20) + glm::vec3(0, 0.3f, 0), 0.6f},
                              {world(63, 5), 2.5f},
                              {world(32, 32), 0.05f}};
    for (const Stroke& s : strokes) {
        t->PaintSphere(s.at, s.radius, PaintChannel::Red, 0.f);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const float d = glm::length(world(x, y) - s.at);
                if (std::abs(d - s.radius) < 1e-3f) continue;
                const bool painted = t->GetPixel(x, y)[0] == 0;
                EXPECT_EQ(painted, d < s.radius) << "pixel " << x << "," << y << " at " << d << " of " << s.radius;
            }
        t->PaintSphere(s.at, s.radius + 0.01f, PaintChannel::Red, 1.f);  // painted back for the next stroke
    }
}

// Strokes between moves of the surface (or of its parent) reach it where it stands at the time.
TEST(MeshPainting, AMovedSurfaceIsPaintedWhereItStandsNow) {
    testing::Harness h;
    auto* parent = GameObject::Create("Parent");
    PaintableMeshTexture* t = MakeSurface("Road", parent->transform());
    h.Step();
    Transform* road = t->transform();
    // The middle pixel (8, 8) lies at object (1/32, 0, 1/32).
    const auto middle = [&] { return glm::vec3(road->localToWorldMatrix() * glm::vec4(1.f / 32, 0, 1.f / 32, 1)); };
    const std::function<void()> moves[] = {
        [&] {
            road->SetPosition({100.f, 0.f, 0.f});
        },
        [&] {
            parent->transform()->SetPosition({0.f, 0.f, -40.f});
        },
        [&] { road->SetRotation(glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0))); },
        [&] {
            parent->transform()->SetLocalScale({0.5f, 1.f, 0.5f});
        },
    };
    for (const auto& move : moves) {
        const glm::vec3 before = middle();
        ASSERT_EQ(t->PaintSphere(before, 0.2f, PaintChannel::Red, 0.f), 1);
        EXPECT_EQ(t->GetPixel(8, 8)[0], 0);
        ASSERT_EQ(t->PaintSphere(before, 0.2f, PaintChannel::Red, 1.f), 1);
        move();
        EXPECT_EQ(t->PaintSphere(before, 0.2f, PaintChannel::Red, 0.f), 0) << "the old place is empty";
        EXPECT_EQ(t->PaintSphere(middle(), 0.2f, PaintChannel::Red, 0.f), 1);
        EXPECT_EQ(t->GetPixel(8, 8)[0], 0);
        t->PaintSphere(middle(), 0.2f, PaintChannel::Red, 1.f);
    }
}

TEST(MeshPainting, DeactivatingDropsThePaintAndIsSafeToRepeat) {
    testing::Harness h;
    auto* road = GameObject::Create("Road");
    auto* counter = road->AddComponent<ChannelCounter>();
    PaintableMeshTexture* surface = MakeSurface("Ground", road->transform());
    h.Step();
    PaintBrush{PaintChannel::Alpha, PaintBrush::Mode::Erase, 20.f}.PaintAt({});
    ASSERT_EQ(counter->CountA(), 0);

    surface->Deactivate();
    surface->Deactivate();
    EXPECT_FALSE(surface->activated());
    EXPECT_EQ(counter->Total(), 0);          // a deactivated texture is not counted
    EXPECT_EQ(PaintBrush{}.PaintAt({}), 0);  // nor painted
    EXPECT_FLOAT_EQ(counter->RatioA(), 0.f);

    surface->Activate();  // a fresh grid: the old paint is gone
    EXPECT_EQ(counter->CountA(), 256);
}

TEST(MeshPainting, PaintableMeshSwitchesItsTexturesTogether) {
    testing::Harness h;
    PaintableMeshTexture* surface = MakeSurface("Weapon");
    auto* mesh = surface->gameObject()->AddComponent<PaintableMesh>();
    mesh->SetActivateOnAwake(false);  // the dirty weapon waits for its cleaning to start
    h.Step();
    EXPECT_FALSE(surface->activated());
    mesh->Activate();
    EXPECT_TRUE(surface->activated());
    mesh->Deactivate();
    EXPECT_FALSE(surface->activated());
    mesh->Activate();
    mesh->Activate();
    EXPECT_TRUE(surface->activated());
    EXPECT_EQ(surface->Count(PaintChannel::Alpha), 256);
}

TEST(MeshPainting, CounterUsesItsOwnListWhenGivenOne) {
    testing::Harness h;
    auto* holder = GameObject::Create("Counter");
    auto* counter = holder->AddComponent<ChannelCounter>();
    PaintableMeshTexture* under = MakeSurface("Under", holder->transform());
    PaintableMeshTexture* elsewhere = MakeSurface("Elsewhere", nullptr, {100, 0, 0});
    h.Step();
    EXPECT_EQ(counter->Total(), 256);
    counter->AddTexture(elsewhere);
    counter->AddTexture(elsewhere);
    EXPECT_EQ(counter->Total(), 256);  // the listed one only, once
    PaintBrush{PaintChannel::Green, PaintBrush::Mode::Erase, 50.f}.PaintAt(*under, {});
    EXPECT_EQ(counter->CountG(), 256);
    DestroyImmediate(elsewhere->gameObject());
    EXPECT_EQ(counter->Total(), 0);  // a destroyed texture drops out
}

TEST(MeshPainting, ActivateOnAwakeSetAfterAddingTheComponentCounts) {
    testing::Harness h;
    PaintableMeshTexture* off = MakeSurface("Off");
    off->SetActivateOnAwake(false);
    PaintableMeshTexture* told = MakeSurface("Told");
    told->Deactivate();  // an explicit call before the first frame wins
    h.Step();
    EXPECT_FALSE(off->activated());
    EXPECT_FALSE(told->activated());
}

TEST(MeshPainting, ASurfaceWithoutMeshHasNothingToPaintAndSaysSo) {
    testing::Harness h;
    engine::testing::LogCapture log;
    auto* t = GameObject::Create("Bare")->AddComponent<PaintableMeshTexture>();
    h.Step();
    EXPECT_EQ(t->surfacePixelCount(), 0);
    EXPECT_EQ(PaintBrush{}.PaintAt(*t, {}), 0);
    EXPECT_TRUE(log.ProblemMentions("no readable mesh with uv"));
}

}  // namespace
}  // namespace engine
