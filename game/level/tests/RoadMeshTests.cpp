/*
 * Checks the geometry of road, conveyor and edges: how a length becomes segments, how offsets
 * recorded at cuts split and displace them, and how gaps remove segments and raise the road behind
 * them. The history and gap rules are tested on plain values, while RoadFixture builds a road
 * object and reads the result back from its mesh and box colliders. Cuts are given in road
 * coordinates before any displacement, so beyond a cut the visible z differs from the recorded one
 * by the offsets applied there. A plain build clears the history, so offsets have to be applied
 * after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/level/ConveyorPathGenerator.h"
#include "game/level/PathOffsetHistory.h"
#include "game/level/RunnerEdgePlacer.h"
#include "game/level/RunnerPathGenerator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

using namespace Vexa::Game::Components::RunnerPath;

namespace {

class RoadFixture : public ::testing::Test {
protected:
    RoadFixture() {
        // Filter, renderer and collider are added before the generator, so they are already in
        // place when it is created.
        engine::GameObject* go = engine::GameObject::Create("Road");
        go->AddComponent<engine::MeshFilter>();
        go->AddComponent<engine::MeshRenderer>();
        go->AddComponent<engine::BoxCollider>();
        road = go->AddComponent<RunnerPathGenerator>();
    }
    // Dereferences the filter's mesh, so a build has to have run before it is called.
    const engine::Mesh& Mesh() const { return *road->GetComponent<engine::MeshFilter>()->sharedMesh(); }
    // Top-face start z of every emitted span (each span is 16 vertices, the top face first).
    std::vector<float> SpanStarts() const {
        std::vector<float> starts;
        const auto& v = Mesh().vertices();
        // Written as i + 16 <= size, the condition ends the loop at once for an empty mesh; size -
        // 16 would wrap around, being unsigned.
        for (std::size_t i = 0; i + 16 <= v.size(); i += 16) starts.push_back(v[i].z);
        return starts;
    }
    std::vector<float> SpanTops() const {
        std::vector<float> tops;
        const auto& v = Mesh().vertices();
        for (std::size_t i = 0; i + 16 <= v.size(); i += 16) tops.push_back(v[i].y);
        return tops;
    }

    engine::testing::Harness h;
    RunnerPathGenerator* road = nullptr;
};

}  // namespace

TEST(PathOffsetHistory, BoundariesEndWithAShorterLastSegment) {
    struct Case {
        float length, segment;
        std::vector<float> boundaries;
    };
    // A remainder becomes a shorter last segment: 25 in steps of 10 gives 0, 10, 20, 25. An exact
    // multiple adds no segment of zero length, and a length of 0 or less leaves the single
    // boundary 0, hence no segment. These values are exact in binary, so whole vectors can be
    // compared for equality.
    const Case cases[] = {
        {10.5f, 1.f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10.5f}},
        {10.f, 1.f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {25.f, 10.f, {0, 10, 20, 25}},
        {0.f, 1.f, {0}},
        {-3.f, 1.f, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathOffsetHistory::BuildBoundaries(c.length, c.segment), c.boundaries) << c.length;
}

TEST(PathOffsetHistory, CutsSplitSegmentsAndDisplaceWholeSpans) {
    PathOffsetHistory history;
    history.Append(20.f, {0.f, 0.f, 5.f});
    // A cut on a segment boundary adds no split; the span after it lies beyond the cut.
    auto before = history.SegmentSpans(19.f, 20.f);
    auto after = history.SegmentSpans(20.f, 21.f);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FLOAT_EQ(before[0].offset.z, 0.f);
    EXPECT_FLOAT_EQ(after[0].offset.z, 5.f);

    // A cut inside a segment splits it; two cuts closer than 0.0005 give one split point.
    history.Append(30.4f, {0.f, 1.f, 0.f});
    // The two cuts lie 0.0003 apart, so they share a split point, but both records still count.
    history.Append(30.4003f, {0.f, 1.f, 0.f});
    auto split = history.SegmentSpans(30.f, 31.f);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_FLOAT_EQ(split[0].z1, 30.4f);
    // Two lifts of 1 add up to 2 beyond the shared split point.
    EXPECT_FLOAT_EQ(split[1].offset.y, 2.f);

    PathOffsetHistory visual;
    visual.Append(20.f, {0.f, 0.f, 5.f});
    // 27 lies beyond the cut at 20 even after its shift of 5, so the shift is taken off: 27 - 5 =
    // 22. 19 lies before the cut and stays.
    EXPECT_FLOAT_EQ(visual.ConvertVisualLocalZToParametricZ(27.f), 22.f);
    EXPECT_FLOAT_EQ(visual.ConvertVisualLocalZToParametricZ(19.f), 19.f);
    EXPECT_FLOAT_EQ(PathOffsetHistory{}.ConvertVisualLocalZToParametricZ(7.f), 7.f);
}

TEST_F(RoadFixture, PlainRoadIsOneSlabWithTopAtZero) {
    road->GeneratePath(10.5f);
    EXPECT_EQ(Mesh().name(), "RunnerPathMesh");
    // 10.5 units at one unit per segment make 11 spans, the last half as long. 16 vertices and 24
    // indices per span are four quads.
    EXPECT_EQ(Mesh().vertexCount(), 11u * 16u);
    EXPECT_EQ(Mesh().indexCount(), 11u * 24u);
    EXPECT_EQ(Mesh().indexFormat(), engine::IndexFormat::UInt16);
    for (float y : SpanTops()) EXPECT_FLOAT_EQ(y, 0.f);
    // Texture runs once over the whole road.
    EXPECT_FLOAT_EQ(Mesh().uv()[2].x, 1.f / 10.5f);

    auto* collider = road->GetComponent<engine::BoxCollider>();
    // The box is centred on the slab: half the length along z, and half the thickness of 0.2 below
    // the top at 0.
    EXPECT_FLOAT_EQ(collider->center().z, 5.25f);
    EXPECT_FLOAT_EQ(collider->center().y, -0.1f);
    EXPECT_FLOAT_EQ(collider->size().z, 10.5f);
}

TEST_F(RoadFixture, GapsRemoveOnlyWholeSegmentsAndRaiseTheRoadAfterThem) {
    // An entry holds the gap's start, its end and the road height after it.
    const RailSlideGapList gaps = {{6.5f, 3.5f, 2.f},   // reversed ends are straightened
                                   {20.f, 30.f, 9.f}};  // outside the road: dropped
    road->GeneratePathWithGaps(10.f, &gaps);
    EXPECT_EQ(Mesh().name(), "RunnerPathMeshWithGaps");
    // Straightened, the gap runs from 3.5 to 6.5. Segments 4-5 and 5-6 lie wholly inside and
    // disappear; 3-4 and 6-7 are only touched in part and stay.
    EXPECT_EQ(SpanStarts(), (std::vector<float>{0, 1, 2, 3, 6, 7, 8, 9}));
    const std::vector<float> tops = SpanTops();
    EXPECT_FLOAT_EQ(tops[3], 0.f);  // segment 3-4 overlaps the gap partly: drawn at the old height
    // Segment 6-7 also overlaps the gap in part, but at its end, so it already takes the new
    // height although it starts before 6.5.
    EXPECT_FLOAT_EQ(tops[4], 2.f);
    // One collider slab at base height 0 across the gaps.
    EXPECT_FLOAT_EQ(road->GetComponent<engine::BoxCollider>()->size().z, 10.f);

    const RailSlideGapList narrow = {{3.2f, 3.8f, 5.f}};  // holds no whole segment
    road->GeneratePathWithGaps(10.f, &narrow);
    EXPECT_EQ(SpanStarts().size(), 10u);
    // A gap that removes no segment raises nothing either: its height of 5 never shows.
    for (float y : SpanTops()) EXPECT_FLOAT_EQ(y, 0.f);
}

TEST_F(RoadFixture, ForwardOffsetsOpenAHoleAndSplitTheColliders) {
    road->GeneratePath(40.f);
    road->ApplyForwardRegionOffset(20.f, {0.f, 0.f, 5.f}, 40.f);
    const std::vector<float> starts = SpanStarts();
    EXPECT_FLOAT_EQ(starts[19], 19.f);
    // The span recorded at 20 is drawn at 20 + 5 = 25, while span 19 still ends at 20.
    EXPECT_FLOAT_EQ(starts[20], 25.f);  // 5-unit hole beyond the cut
    EXPECT_FLOAT_EQ(road->ConvertVisualLocalZToParametricZ(27.f), 22.f);

    road->ApplyForwardRegionOffset(30.f, {0.f, 2.f, 0.f}, 40.f);
    auto colliders = road->GetComponents<engine::BoxCollider>();
    ASSERT_EQ(colliders.size(), 2u);
    // The colliders describe the latest split alone.
    EXPECT_FLOAT_EQ(colliders[0]->size().z, 30.f);
    EXPECT_FLOAT_EQ(colliders[1]->size().z, 10.f);
    EXPECT_FLOAT_EQ(colliders[1]->center().y, 2.f - 0.1f);
    // 35 is the middle of 30 to 40 before any displacement, so the earlier shift of 5 along z does
    // not enter the box.
    EXPECT_FLOAT_EQ(colliders[1]->center().z, 35.f);

    // A new plain build forgets the history and goes back to one slab.
    road->GeneratePath(40.f);
    EXPECT_TRUE(road->History().Records().empty());
    // The second box is switched off, not removed, so the pointer fetched earlier can still be
    // read.
    EXPECT_FALSE(colliders[1]->enabled());
}

TEST_F(RoadFixture, NonPositiveSegmentLengthKeepsThePreviousRoad) {
    road->GeneratePath(5.f);
    road->ApplyForwardRegionOffset(2.5f, {0.f, 0.f, 1.f}, 5.f);
    // With no positive segment length a road cannot be divided, so the next three calls have to
    // return before they touch anything. If the plain build got as far as clearing the history,
    // the record count below would no longer be 1.
    road->segmentLength = 0.f;
    road->GeneratePath(50.f);
    const RailSlideGapList gaps = {{1.f, 2.f, 1.f}};
    road->GeneratePathWithGaps(50.f, &gaps);
    road->ApplyForwardRegionOffset(3.f, {0.f, 0.f, 1.f}, 50.f);
    EXPECT_EQ(road->History().Records().size(), 1u);
    EXPECT_EQ(SpanStarts().size(), 6u);  // five segments, one split at the cut
}

TEST_F(RoadFixture, LargeRoadsSwitchTo32BitIndices) {
    road->GeneratePath(4095.f);  // 4095 spans: 65520 vertices
    EXPECT_EQ(Mesh().indexFormat(), engine::IndexFormat::UInt16);
    // 4096 spans of 16 vertices are exactly 65536, the same total at which the mesh combiner
    // switches.
    road->GeneratePath(4096.f);  // 65536 vertices
    EXPECT_EQ(Mesh().indexFormat(), engine::IndexFormat::UInt32);
    EXPECT_EQ(Mesh().vertexCount(), 65536u);
}

// The second collider of a split when the main one sits on another object: the conveyor takes
// its own object's box, the road takes an existing box only when its object holds two.
TEST(ForwardRegionStrip, TheSplitsSecondColliderIsAnOwnBoxOnlyWhereTheStripAllows) {
    engine::testing::Harness h;
    struct Case {
        const char* name;
        bool conveyor;
        std::size_t ownBoxesAfter;
        bool forwardIsOwnBox;
    };
    for (const Case& c : {Case{"road", false, 2u, false}, Case{"conveyor", true, 1u, true}}) {
        auto* mainBox = engine::GameObject::Create("Elsewhere")->AddComponent<engine::BoxCollider>();
        engine::GameObject* go = engine::GameObject::Create(c.name);
        go->AddComponent<engine::MeshFilter>();
        go->AddComponent<engine::MeshRenderer>();
        auto* own = go->AddComponent<engine::BoxCollider>();
        ForwardRegionStrip* strip =
            c.conveyor ? static_cast<ForwardRegionStrip*>(go->AddComponent<Conveyor::ConveyorPathGenerator>())
                       : go->AddComponent<RunnerPathGenerator>();
        // The main collider now belongs to another object, which leaves the strip's own box
        // unused. The conveyor takes that box and stays at one; the road leaves it alone and adds
        // another, ending with two.
        strip->boxCollider = mainBox;
        strip->segmentLength = 1.f;
        strip->ApplyForwardRegionOffset(30.f, {0.f, 2.f, 0.f}, 40.f);
        EXPECT_EQ(strip->GetComponents<engine::BoxCollider>().size(), c.ownBoxesAfter) << c.name;
        EXPECT_EQ(strip->forwardRegionBoxCollider.get() == own, c.forwardIsOwnBox) << c.name;
        EXPECT_EQ(strip->History().Records().size(), 1u) << c.name;
    }
}

TEST(RunnerEdgePlacer, GapRules) {
    const RailSlideGapList gaps = {{20.f, 35.f, 3.f}};
    struct Case {
        float z0, z1;
        bool overlaps;
    };
    // Touching is not overlapping: a rail from 14 to 20 ends where the gap starts, and one from 35
    // to 41 starts where it ends.
    const Case cases[] = {{18.f, 24.f, true}, {30.f, 36.f, true}, {14.f, 20.f, false}, {35.f, 41.f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(RunnerEdgePlacer::DoesRailSpanOverlapGap(c.z0, c.z1, &gaps), c.overlaps) << c.z0;
    EXPECT_FALSE(RunnerEdgePlacer::DoesRailSpanOverlapGap(0.f, 100.f, nullptr));
    // The height changes at the gap's end and not at its start, so 34 is still at 0 and 35 is at
    // 3.
    EXPECT_FLOAT_EQ(RunnerEdgePlacer::GetRoadBaseYAtPathZ(34.f, &gaps), 0.f);
    EXPECT_FLOAT_EQ(RunnerEdgePlacer::GetRoadBaseYAtPathZ(35.f, &gaps), 3.f);
    EXPECT_FLOAT_EQ(RunnerEdgePlacer::GetRoadBaseYAtPathZ(35.f, nullptr), 0.f);
}

TEST(RunnerEdgePlacer, PlacesSpansAlongBothSides) {
    engine::testing::Harness h;
    engine::GameObject* prefab = engine::GameObject::Create("Edge");
    prefab->SetActive(false);
    auto* placer = engine::GameObject::Create("Edges")->AddComponent<RunnerEdgePlacer>();
    placer->EdgePrefab = prefab;
    placer->edgeSpacing = 6.f;

    struct Case {
        float depth;
        std::size_t perSide;
    };
    // A side gets one span per whole spacing plus one at z 0: 60 / 6 + 1 = 11, while 59.9 holds
    // only 9 whole spacings and gives 10. Depth 0 leaves the single span at the start, a negative
    // depth none.
    for (const Case& c : {Case{60.f, 11}, Case{59.9f, 10}, Case{0.f, 1}, Case{-1.f, 0}}) {
        placer->PlaceEdges(10, c.depth, 2.f, {0.f, 0.2f, 0.f});
        EXPECT_EQ(placer->SpawnedEdges().size(), 2 * c.perSide) << c.depth;
        h.Step();
    }

    const RailSlideGapList gaps = {{20.f, 35.f, 3.f}};
    placer->PlaceEdges(10, 60.f, 2.f, {0.f, 0.2f, 0.f}, &gaps, 1.f);
    std::vector<float> leftZ;
    for (const auto& span : placer->SpawnedEdges())
        if (span->transform()->localPosition().x < 0.f) leftZ.push_back(span->transform()->localPosition().z);
    // Spans starting at 18, 24 and 30 would reach 24, 30 and 36 and so run into the gap from 20 to
    // 35. The next start, 36, lies behind it.
    EXPECT_EQ(leftZ, (std::vector<float>{0, 6, 12, 36, 42, 48, 54, 60}));
    // The left side comes first in the list, so index 3 is the span at z 36: height 3 after the
    // gap, less the 0.2 passed in.
    EXPECT_FLOAT_EQ(placer->SpawnedEdges()[3]->transform()->localPosition().y, 3.f - 0.2f);
    h.Step();
    // A new placement leaves only its own spans under the container.
    EXPECT_EQ(placer->transform()->childCount(), static_cast<int>(placer->SpawnedEdges().size()));
}
