/*
 * Pins down the rules a Mesh keeps between its vertices, triangle lists and index format.
 * Combining appends the sources' vertices in order and shifts their indices to match, and the
 * format widens once the vertex count outgrows 16 bits. Refused calls leave the mesh as it was.
 * Tests that count or search logged problems create the LogCapture before the calls that cause
 * them.
 */
#include "platform/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/engine/testing/LogCapture.h"
#include "platform/render/tests/RenderTestSupport.h"

namespace engine {
namespace {
using engine::testing::LogCapture;
using test::MakeQuad;
using test::MakeStrip;

// Vertex counts of the three source strips and the index format their sum should lead to.
struct CombineCase {
    std::size_t a, b, c;
    IndexFormat expected;
};

class CombineThreeMeshes : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineThreeMeshes, SumsCountsAndPicksTheIndexFormat) {
    const CombineCase k = GetParam();
    // The combine instances are given raw pointers, so these locals keep the sources alive during
    // the call.
    auto a = MakeStrip(k.a), b = MakeStrip(k.b), c = MakeStrip(k.c);
    Mesh combined("Combined");
    ASSERT_TRUE(combined.CombineMeshes(
        {{a.get(), 0, glm::mat4(1.f)}, {b.get(), 0, glm::mat4(1.f)}, {c.get(), 0, glm::mat4(1.f)}}));
    EXPECT_EQ(combined.vertexCount(), k.a + k.b + k.c);
    EXPECT_EQ(combined.indexCount(), a->indexCount() + b->indexCount() + c->indexCount());
    EXPECT_EQ(combined.subMeshCount(), 1);
    EXPECT_EQ(combined.indexFormat(), k.expected);
    // The last source's indices point at its own vertices, after the first two sources'.
    const auto tris = combined.triangles();
    // For strips of 4, 6 and 8 vertices the last index must be 17; left unshifted it would be 7
    // and name a vertex of another source.
    EXPECT_EQ(tris.back(), static_cast<std::uint32_t>(k.a + k.b + k.c - 1));
}

// The middle rows straddle the switch: 65535 vertices still use 16-bit indices, one more needs
// 32-bit. In the last row every source would fit 16 bits alone, but the sum of 120000 does not.
INSTANTIATE_TEST_SUITE_P(Table, CombineThreeMeshes,
                         ::testing::Values(CombineCase{4, 6, 8, IndexFormat::UInt16},
                                           CombineCase{30000, 30000, 5535, IndexFormat::UInt16},  // 65535
                                           CombineCase{30000, 30000, 5536, IndexFormat::UInt32},  // 65536
                                           CombineCase{40000, 40000, 40000, IndexFormat::UInt32}),
                         [](const ::testing::TestParamInfo<CombineCase>& paramInfo) {
                             // Test names come from the sum, such as 18Vertices, and GoogleTest
                             // needs them unique, so a new row must have a different total.
                             return std::to_string(paramInfo.param.a + paramInfo.param.b + paramInfo.param.c) +
                                    "Vertices";
                         });

TEST(Mesh, CombineKeepsSourcesAsSubMeshesAndAppliesMatrices) {
    auto quad = MakeQuad();
    const glm::mat4 up = glm::translate(glm::mat4(1.f), glm::vec3(0.f, 2.f, 0.f));
    Mesh combined;
    // The first flag false keeps one sub-mesh per source; the second true applies the matrices.
    ASSERT_TRUE(combined.CombineMeshes({{quad.get(), 0, glm::mat4(1.f)}, {quad.get(), 0, up}}, false, true));
    ASSERT_EQ(combined.subMeshCount(), 2);
    // The quad's own list is 0 2 1 0 3 2; as second source it follows four vertices, so every
    // index grows by 4.
    EXPECT_EQ(combined.GetTriangles(1), (std::vector<std::uint32_t>{4, 6, 5, 4, 7, 6}));
    EXPECT_FLOAT_EQ(combined.vertices()[4].y, 2.f);
    EXPECT_FLOAT_EQ(combined.bounds().max().y, 2.f);
    EXPECT_EQ(combined.uv().size(), 8u);

    Mesh unplaced;
    ASSERT_TRUE(unplaced.CombineMeshes({{quad.get(), 0, up}}, true, false));
    // With matrices switched off, the lift of 2 is ignored and the vertex stays at height 0.
    EXPECT_FLOAT_EQ(unplaced.vertices()[0].y, 0.f);
}

TEST(Mesh, CombineRefusesBadSourcesAndKeepsTheMesh) {
    LogCapture log;
    auto quad = MakeQuad();
    auto unreadable = MakeQuad("Uploaded");
    unreadable->UploadMeshData(true);
    Mesh target;
    // A good combine first gives the target contents that the refused ones could damage.
    ASSERT_TRUE(target.CombineMeshes({{quad.get(), 0, glm::mat4(1.f)}}));

    // A null mesh, one whose readable copy was freed, and a sub-mesh index the quad does not have.
    // Each refusal logs exactly one problem.
    const std::vector<std::vector<CombineInstance>> bad = {
        {{nullptr, 0, glm::mat4(1.f)}},
        {{unreadable.get(), 0, glm::mat4(1.f)}},
        {{quad.get(), 3, glm::mat4(1.f)}},
    };
    for (const auto& sources : bad) EXPECT_FALSE(target.CombineMeshes(sources));
    EXPECT_EQ(log.Problems().size(), 3u);
    EXPECT_EQ(target.vertexCount(), 4u);
    EXPECT_EQ(target.indexCount(), 6u);
}

TEST(Mesh, UploadFreesTheCopyButKeepsCountsAndBounds) {
    LogCapture log;
    auto quad = MakeQuad();
    quad->UploadMeshData(true);
    EXPECT_FALSE(quad->isReadable());
    EXPECT_EQ(quad->vertexCount(), 4u);
    EXPECT_EQ(quad->GetIndexCount(0), 6u);
    EXPECT_FLOAT_EQ(quad->bounds().size().x, 1.f);
    EXPECT_TRUE(quad->vertices().empty());
    EXPECT_TRUE(log.ProblemMentions("no longer readable"));

    quad->SetVertices({{0, 0, 0}});  // refused
    EXPECT_EQ(quad->vertexCount(), 4u);
    // Still the single upload from above: the refused write did not trigger another.
    EXPECT_EQ(quad->uploadCount(), 1);
}

TEST(Mesh, SetTrianglesRefusesBrokenListsAndKeepsTheOldOnes) {
    LogCapture log;
    auto quad = MakeQuad();
    EXPECT_FALSE(quad->SetTriangles({0, 1, 9}, 0));  // missing vertex
    EXPECT_FALSE(quad->SetTriangles({0, 1}, 0));     // not whole triangles
    EXPECT_FALSE(quad->SetTriangles({0, 1, 2}, 4));  // missing sub-mesh
    // All three lists were rejected before anything was stored, so the original two triangles
    // remain.
    EXPECT_EQ(quad->GetTriangles(0), (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_EQ(log.Problems().size(), 3u);
}

TEST(Mesh, IndexFormatFollowsTheVertexCount) {
    LogCapture log;
    auto big = MakeStrip(70000);
    EXPECT_EQ(big->indexFormat(), IndexFormat::UInt32);
    // 70000 vertices cannot be addressed with 16 bits, so narrowing returns false and the format
    // stays.
    EXPECT_FALSE(big->SetIndexFormat(IndexFormat::UInt16));
    EXPECT_EQ(big->indexFormat(), IndexFormat::UInt32);

    Mesh widened;  // 16-bit by default, widened rather than losing vertices
    // 65536 is the smallest count that widens, matching the boundary in the combine table.
    widened.SetVertices(std::vector<glm::vec3>(65536));
    EXPECT_EQ(widened.indexFormat(), IndexFormat::UInt32);
    EXPECT_EQ(widened.vertexCount(), 65536u);
}

// The winding decides the normal's sign: the quad's order 0 2 1 must give +y, and reversing it
// would flip the normals down.
TEST(Mesh, RecalculateNormalsFacesUpForAClockwiseQuad) {
    auto quad = MakeQuad();
    quad->RecalculateNormals();
    for (const glm::vec3& n : quad->normals()) {
        EXPECT_NEAR(n.y, 1.f, 1e-6f);
        EXPECT_NEAR(glm::length(n), 1.f, 1e-6f);
    }
}

TEST(Mesh, CopyIsIndependent) {
    auto quad = MakeQuad();
    Mesh copy(*quad);
    copy.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    EXPECT_EQ(quad->vertexCount(), 4u);
    EXPECT_EQ(copy.indexCount(), 0u);  // the quad's triangles named vertices that are gone
    // A copy takes an instance id of its own, so the two meshes can be told apart by id.
    EXPECT_NE(copy.GetInstanceID(), quad->GetInstanceID());
}

}  // namespace
}  // namespace engine
