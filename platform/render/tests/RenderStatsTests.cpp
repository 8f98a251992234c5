/*
 * Checks that render counters sample a frame when it is stepped and keep a bounded history, and
 * that a warmed-up shader variant collection loses that status when a new variant arrives. The
 * counter tests build a small scene, step the harness and read the recorder afterwards.
 */
#include "platform/render/RenderStats.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderVariantCollection.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/render/tests/RenderTestSupport.h"

namespace engine {
namespace {

TEST(RenderStats, CountsWhatWouldBeDrawnAtTheEndOfTheFrame) {
    testing::Harness h;
    auto batches = RenderStatsRecorder::StartNew("Batches Count");
    // The second argument is the number of samples kept. Five frames are stepped in all, yet Count
    // stays at 3.
    auto triangles = RenderStatsRecorder::StartNew("Triangles Count", 3);
    ASSERT_TRUE(batches.valid());

    auto* a = GameObject::Create("A");
    a->AddComponent<MeshFilter>()->SetSharedMesh(test::MakeQuad());
    a->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<MeshFilter>()->SetSharedMesh(test::MakeQuad());
    hidden->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
    hidden->SetActive(false);
    // With a mesh but no renderer, this object must add nothing, just like the inactive one above.
    GameObject::Create("NoMaterial")->AddComponent<MeshFilter>()->SetSharedMesh(test::MakeQuad());
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    // Three positions make two segments, so the line gives four triangles and the quad two.
    line->SetPositionCount(3);

    EXPECT_EQ(batches.LastValue(), 0);  // nothing sampled yet
    h.Step();
    EXPECT_EQ(batches.LastValue(), 2);    // the quad and the line
    EXPECT_EQ(triangles.LastValue(), 6);  // 2 + 2 per line segment

    // Disabling the renderer takes away the quad's two triangles and leaves the line's four.
    a->GetComponent<MeshRenderer>()->SetEnabled(false);
    h.Step(4);
    EXPECT_EQ(triangles.LastValue(), 4);
    EXPECT_EQ(triangles.Count(), 3);  // capacity

    batches.Dispose();
    EXPECT_FALSE(batches.valid());
    EXPECT_EQ(batches.LastValue(), 0);
}

TEST(RenderStats, UnknownCounterIsInvalidAndLogged) {
    testing::Harness h;
    engine::testing::LogCapture log;
    auto r = RenderStatsRecorder::StartNew("Frame Soup");
    EXPECT_FALSE(r.valid());
    EXPECT_TRUE(log.ProblemMentions("Frame Soup"));
}

TEST(ShaderVariantCollection, WarmUpMarksEveryVariantReadyUntilOneIsAdded) {
    ShaderVariantCollection c;
    EXPECT_TRUE(c.Add({"Lit", {"_EMISSION"}}));
    // Adding an equal variant returns false and leaves the counts alone. The next one has the same
    // shader without the keyword, so it is a new variant but not a new shader.
    EXPECT_FALSE(c.Add({"Lit", {"_EMISSION"}}));
    EXPECT_TRUE(c.Add({"Lit", {}}));
    EXPECT_EQ(c.variantCount(), 2);
    EXPECT_EQ(c.shaderCount(), 1);
    c.WarmUp();
    EXPECT_TRUE(c.isWarmedUp());
    c.Add({"Unlit", {}});
    EXPECT_FALSE(c.isWarmedUp());
}

}  // namespace
}  // namespace engine
