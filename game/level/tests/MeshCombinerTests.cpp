/*
 * Runs the mesh combiner over small quads and judges the result by vertex count, submesh count and
 * mesh identity. The fixture creates the combiner's object, and Source adds objects with one quad
 * of 4 vertices each, so a count of 12 reads as three merged sources. A plain combine puts its
 * mesh into the filter of the combiner's own object; a sectioned one fills the filters of the
 * sections and leaves the own filter empty. Merged sources are switched off, which is why a plain
 * combine no longer sees them while the refreshing one finds them again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/level/MeshCombiner.h"
#include "game/level/MeshCombinerSection.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

using Vexa::Game::Components::RunnerPath::MeshCombiner;
using Vexa::Game::Components::RunnerPath::MeshCombinerSection;

namespace {

// Extra vertices pile up at the origin and belong to no triangle, so a test can reach an exact
// vertex total without changing the shape.
std::shared_ptr<engine::Mesh> Quad(std::size_t extraVertices = 0) {
    auto mesh = std::make_shared<engine::Mesh>("quad");
    std::vector<glm::vec3> v{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    for (std::size_t i = 0; i < extraVertices; ++i) v.push_back({0, 0, 0});
    mesh->SetVertices(v);
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

class CombinerFixture : public ::testing::Test {
protected:
    CombinerFixture() {
        engine::GameObject* go = engine::GameObject::Create("Edges");
        go->AddComponent<engine::MeshFilter>();
        // Shadows are turned off here so that the section test can check that a section's renderer
        // takes the mode over.
        go->AddComponent<engine::MeshRenderer>()->SetShadowCastingMode(engine::ShadowCastingMode::Off);
        combiner = go->AddComponent<MeshCombiner>();
    }
    engine::GameObject* Source(const std::string& name, float z, std::shared_ptr<engine::Material> material,
                               engine::Transform* parent = nullptr, bool withRenderer = true) {
        engine::GameObject* go = engine::GameObject::Create(name, parent ? parent : combiner->transform());
        // This is a world position, so z means the same for a source under a nested parent.
        go->transform()->SetPosition({0.f, 0.f, z});
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(Quad());
        if (withRenderer) go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({std::move(material)});
        return go;
    }
    // Returns a reference into the filter. A test that compares meshes before and after has to
    // copy the pointer, which also keeps the old mesh alive so that a new one cannot get its
    // address.
    const std::shared_ptr<engine::Mesh>& Combined() const {
        return combiner->GetComponent<engine::MeshFilter>()->sharedMesh();
    }

    // Declared first, so it exists before the objects are created and goes after the other
    // members.
    engine::testing::Harness h;
    MeshCombiner* combiner = nullptr;
    std::shared_ptr<engine::Material> stone = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> grass = std::make_shared<engine::Material>();
};

}  // namespace

TEST_F(CombinerFixture, PlainCombineMergesPerMaterialAndSkipsUnchangedSources) {
    engine::GameObject* a = Source("A", 0.f, stone);
    Source("B", 5.f, grass);
    Source("C", 9.f, stone);
    combiner->CombineMeshes(false);
    const auto first = Combined();
    ASSERT_TRUE(first);
    // A and C share the stone material and so one submesh; grass gives the second.
    EXPECT_EQ(first->subMeshCount(), 2);
    EXPECT_EQ(first->vertexCount(), 12u);
    EXPECT_EQ(combiner->GetComponent<engine::MeshRenderer>()->sharedMaterials().size(), 2u);
    EXPECT_FALSE(a->activeSelf());  // sources are switched off and drawn through the merged mesh

    // Unchanged sources: nothing is rebuilt.
    combiner->CombineMeshesRefreshingKnownSources(false);
    EXPECT_EQ(Combined(), first);

    // Moving a switched-off source changes the signature: the refreshing combine finds it again.
    a->transform()->SetPosition({0.f, 0.f, 1.f});
    combiner->CombineMeshesRefreshingKnownSources(false);
    EXPECT_NE(Combined(), first);
    EXPECT_EQ(Combined()->vertexCount(), 12u);

    // A forced plain combine rebuilds over the active filters only, so the old sources drop out.
    const auto refreshed = Combined();
    combiner->CombineMeshes(false, true);
    EXPECT_NE(Combined(), refreshed);
    // All three sources are switched off by now, so the forced combine yields an empty mesh, not a
    // missing one.
    EXPECT_EQ(Combined()->vertexCount(), 0u);
}

TEST_F(CombinerFixture, RendererlessSourcesCountOnlyInTheSingleMaterialCombine) {
    Source("A", 0.f, stone);
    // This source has a quad but no renderer, hence no material to group it by. The combine per
    // material counts A's 4 vertices alone, the one with a single material 4 + 4 = 8.
    Source("Bare", 2.f, nullptr, nullptr, false);
    combiner->CombineMeshes(false);
    EXPECT_EQ(Combined()->vertexCount(), 4u);

    combiner->SetCreateMultiMaterialMesh(false);
    // A was switched off by the first combine, so a plain combine would miss it here.
    combiner->CombineMeshesRefreshingKnownSources(false);
    EXPECT_EQ(Combined()->vertexCount(), 8u);
    EXPECT_EQ(Combined()->subMeshCount(), 1);
}

TEST_F(CombinerFixture, IndexFormatFollowsTheVertexTotal) {
    struct Case {
        std::size_t vertices;
        engine::IndexFormat format;
    };
    // 65535 vertices are the most that keep 16-bit indices. At 65536 the highest index would still
    // fit, yet the rule already switches to 32 bits.
    for (const Case& c : {Case{65535, engine::IndexFormat::UInt16}, Case{65536, engine::IndexFormat::UInt32}}) {
        engine::GameObject* big = engine::GameObject::Create("Big", combiner->transform());
        big->AddComponent<engine::MeshFilter>()->SetSharedMesh(Quad(c.vertices - 4));
        big->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({stone});
        combiner->CombineMeshes(false);
        EXPECT_EQ(Combined()->indexFormat(), c.format) << c.vertices;
        // Destroyed at once and not at the end of the frame, so the next pass finds only its own
        // object under the combiner.
        engine::DestroyImmediate(big);
    }
}

TEST_F(CombinerFixture, DestroyAndDeactivateSettingsExcludeEachOther) {
    combiner->SetDestroyCombinedChildren(true);
    EXPECT_FALSE(combiner->DeactivateCombinedChildren());
    combiner->SetDeactivateCombinedChildrenMeshRenderers(true);
    EXPECT_FALSE(combiner->DestroyCombinedChildren());

    combiner->SetDeactivateCombinedChildrenMeshRenderers(false);
    combiner->SetDestroyCombinedChildren(true);
    // The reference turns false when its object is destroyed, where a raw pointer would be left
    // dangling.
    engine::Ref<engine::GameObject> a = Source("A", 0.f, stone);
    combiner->CombineMeshes(false);
    EXPECT_FALSE(a);  // destroyed at once, nothing remembered
    EXPECT_EQ(Combined()->vertexCount(), 4u);
}

TEST_F(CombinerFixture, SectionsSplitAtCutsAndMoveAsWholes) {
    engine::GameObject* root = engine::GameObject::Create("PathRoot");
    const float eps = 0.001f;
    Source("Before", 5.f, stone);
    Source("AtCutPlusEpsilon", 10.f + eps, stone);
    engine::GameObject* parent = engine::GameObject::Create("Group", combiner->transform());
    parent->transform()->SetPosition({0.f, 0.f, 25.f});
    // The quad stands at z 15 but is sorted by its parent at 25, so it lands between the cuts at
    // 20 and 40.
    Source("InsideBeyondParent", 15.f, stone, parent->transform());
    Source("Far", 45.f, grass);

    combiner->CombineMeshesIntoSections(root->transform(), {10.f, 20.f, 40.f}, eps);
    ASSERT_EQ(combiner->Sections().size(), 4u);
    EXPECT_FALSE(Combined());
    // A section without sources may hold no mesh, which counts as 0 vertices.
    auto verticesOf = [&](std::size_t s) {
        const auto& mesh = combiner->Sections()[s].meshFilter->sharedMesh();
        return mesh ? mesh->vertexCount() : 0u;
    };
    EXPECT_EQ(verticesOf(0), 8u);  // a source exactly at cut + epsilon stays before the cut
    EXPECT_EQ(verticesOf(1), 0u);
    EXPECT_EQ(verticesOf(2), 4u);  // its parent lies beyond two cuts
    EXPECT_EQ(verticesOf(3), 4u);
    EXPECT_NE(combiner->Sections()[1].object->GetComponent<MeshCombinerSection>(), nullptr);
    EXPECT_EQ(combiner->Sections()[1].meshRenderer->shadowCastingMode(), engine::ShadowCastingMode::Off);

    combiner->TranslateSectionsBeyond(0, {0.f, 2.f, 0.f});
    EXPECT_FLOAT_EQ(combiner->Sections()[0].object->transform()->position().y, 0.f);
    EXPECT_FLOAT_EQ(combiner->Sections()[3].object->transform()->position().y, 2.f);

    // A later sectioned combine with one cut keeps two sections and finds the switched-off sources.
    combiner->CombineMeshesIntoSections(root->transform(), {10.f}, eps);
    h.Step();
    ASSERT_EQ(combiner->Sections().size(), 2u);
    EXPECT_EQ(verticesOf(0), 8u);
    // With the single cut at 10, the grouped source and the far one share the second section: 4 +
    // 4 = 8.
    EXPECT_EQ(verticesOf(1), 8u);

    // A plain combine clears the sections again.
    combiner->CombineMeshesRefreshingKnownSources(false);
    h.Step();
    EXPECT_FALSE(combiner->HasSections());
    EXPECT_EQ(Combined()->vertexCount(), 16u);
}
