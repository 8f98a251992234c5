/*
 * Checks how materials store properties and how renderers hand materials out. A value is reached
 * by property name or by id, since a name resolves to one stable id. A renderer starts from shared
 * materials and swaps its own copies into its slots when asked for instances, while property
 * blocks are held apart from the materials as overrides for one slot or the whole renderer. The
 * renderer tests create the Harness before any GameObject.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/render/tests/RenderTestSupport.h"

namespace engine {
namespace {

TEST(Material, PropertiesByNameAndIdAreTheSame) {
    Material m("Universal Render Pipeline/Lit");
    const int baseColor = Shader::PropertyToID("_BaseColor");
    EXPECT_EQ(Shader::PropertyToID("_BaseColor"), baseColor);
    EXPECT_EQ(Shader::PropertyName(baseColor), "_BaseColor");
    EXPECT_FALSE(m.HasProperty("_BaseColor"));

    // Writing by id and reading by name, then the reverse below, shows both keys lead to one
    // stored value.
    m.SetColor(baseColor, {1, 0, 0, 1});
    m.SetFloat("_Smoothness", 0.5f);
    EXPECT_TRUE(m.HasProperty("_BaseColor"));
    EXPECT_EQ(m.GetColor("_BaseColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(m.GetFloat(Shader::PropertyToID("_Smoothness")), 0.5f);
    EXPECT_EQ(m.GetColor("_Missing"), glm::vec4(0.f));  // absent reads as the default
}

TEST(Material, TextureScaleAndOffsetLiveInTheStVector) {
    Material m;
    m.SetMainTexture(std::make_shared<Texture>("ground", 64, 64));
    // Setting a texture also creates its scale and offset entry, with scale 1 and offset 0.
    EXPECT_TRUE(m.HasProperty("_MainTex_ST"));
    EXPECT_EQ(m.GetVector("_MainTex_ST"), glm::vec4(1, 1, 0, 0));

    // Scale sits in x and y, offset in z and w. Each setter must keep the other's half: the offset
    // goes in first and survives the scale, giving (2, 3, 0.25, 0.5).
    m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    m.SetTextureScale("_MainTex", {2.f, 3.f});
    EXPECT_EQ(m.GetVector("_MainTex_ST"), glm::vec4(2, 3, 0.25f, 0.5f));
    m.SetVector("_MainTex_ST", {1, 1, 0.75f, 0});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.75f, 0));
    EXPECT_EQ(m.mainTexture()->name(), "ground");
}

TEST(Material, CopyIsIndependentAndKeepsTheName) {
    Material m("Lit");
    m.SetName("Gate");
    m.SetColor("_Color", {0, 1, 0, 1});
    Material copy(m);
    // The source's green must survive this write, so the copy needs its own property storage.
    copy.SetColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(copy.name(), "Gate");
    EXPECT_EQ(copy.shaderName(), "Lit");
    EXPECT_EQ(m.color(), glm::vec4(0, 1, 0, 1));
}

TEST(Renderer, MaterialsCopyTheSharedOnesOnceAndLeaveThemAlone) {
    testing::Harness h;
    auto shared = std::make_shared<Material>("Lit");
    shared->SetName("Body");
    auto* r = GameObject::Create("Gate")->AddComponent<MeshRenderer>();
    // The same material fills both slots, so slot 1 can show that it too stops pointing at the
    // shared one.
    r->SetSharedMaterials({shared, shared});

    auto own = r->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->name(), "Body (Instance)");
    own->SetColor("_BaseColor", {1, 0, 0, 1});
    EXPECT_FALSE(shared->HasProperty("_BaseColor"));
    EXPECT_EQ(r->materials()[0], own);  // no second copy
    EXPECT_NE(r->materials()[1], shared);
    // The instance replaces the shared material in its slot, so even the shared getter now returns
    // it.
    EXPECT_EQ(r->sharedMaterials()[0], own);

    auto assigned = std::make_shared<Material>("Lit");
    r->SetMaterial(assigned);  // taken as it is
    EXPECT_EQ(r->material(), assigned);
}

TEST(Renderer, PropertyBlocksPerSlotAndWhole) {
    testing::Harness h;
    auto* r = GameObject::Create("Gate")->AddComponent<MeshRenderer>();
    MaterialPropertyBlock block;
    block.SetVector("_MainTex_ST", {1, 1, 0.5f, 0});
    r->SetPropertyBlock(block, 0);
    EXPECT_TRUE(r->HasPropertyBlock());

    MaterialPropertyBlock read;
    r->GetPropertyBlock(read, 0);
    EXPECT_EQ(read.GetVector("_MainTex_ST"), glm::vec4(1, 1, 0.5f, 0));
    // The block still holds slot 0's vector here, so an empty result shows that reading replaces
    // the old contents rather than merging into them.
    r->GetPropertyBlock(read, 1);
    EXPECT_TRUE(read.isEmpty());
    // Without a slot the whole renderer's block is read, and slot 0's override does not show up
    // there.
    r->GetPropertyBlock(read);
    EXPECT_TRUE(read.isEmpty());

    block.Clear();
    r->SetPropertyBlock(block, 0);  // an empty block removes the override
    EXPECT_FALSE(r->HasPropertyBlock());
}

TEST(Renderer, InstantiateCopiesSettingsAndSharesMeshAndMaterials) {
    testing::Harness h;
    auto* go = GameObject::Create("Block");
    auto mesh = test::MakeQuad();
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    auto mat = std::make_shared<Material>();
    r->SetSharedMaterial(mat);
    r->SetShadowCastingMode(ShadowCastingMode::Off);
    r->SetReceiveShadows(false);
    r->SetLightProbeUsage(LightProbeUsage::Off);

    GameObject* copy = Instantiate(go);
    auto* r2 = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->shadowCastingMode(), ShadowCastingMode::Off);
    EXPECT_FALSE(r2->receiveShadows());
    EXPECT_EQ(r2->lightProbeUsage(), LightProbeUsage::Off);
    // Pointer equality: the clone refers to the same material object, so a change to it reaches
    // both renderers.
    EXPECT_EQ(r2->sharedMaterial(), mat);
    EXPECT_EQ(r2->drawnMesh(), mesh.get());
    EXPECT_FLOAT_EQ(r2->bounds().size().x, 1.f);

    // Each object's own mesh copy leaves the shared one alone.
    auto own = copy->GetComponent<MeshFilter>()->mesh();
    EXPECT_NE(own, mesh);
    // A second call returns the copy already made, so edits made through the first pointer are
    // kept.
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh(), own);
}

}  // namespace
}  // namespace engine
