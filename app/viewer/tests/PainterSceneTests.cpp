// A small scene with a screen over it drawn by the painter on the software renderer the quick way
// (out-of-view meshes left out, the triangles and panels filled by the painter) is the picture of
// the plain way (every mesh and panel handed whole to the renderer) pixel for pixel.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/viewer/Painter.h"
#include "app/viewer/tests/SoftwareSurface.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace vexa::app::viewer {
namespace {

constexpr int kW = 180, kH = 320;

std::shared_ptr<engine::Mesh> Box(bool vertexColors) {
    auto mesh = std::make_shared<engine::Mesh>("Box");
    std::vector<glm::vec3> v;
    for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? .5f : -.5f, (i & 2) ? .5f : -.5f, (i & 4) ? .5f : -.5f);
    mesh->SetVertices(v);
    if (vertexColors) {
        std::vector<glm::vec4> c;
        for (int i = 0; i < 8; ++i) c.emplace_back(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1), 1.f);
        mesh->SetColors(c);
    }
    mesh->SetTriangles(
        {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return mesh;
}

void Place(const std::shared_ptr<engine::Mesh>& mesh, const glm::vec4& color, const glm::vec3& at,
           const glm::vec3& scale) {
    engine::GameObject* go = engine::GameObject::Create("Thing");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto material = std::make_shared<engine::Material>();
    material->SetColor(color);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

// A panel: an image without a sprite, in screen pixels from the bottom left of its parent.
engine::RectTransform* Panel(engine::Transform* parent, float x, float y, float w, float h, const glm::vec4& color) {
    auto* rect = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("Panel", parent)->transform());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({w, h});
    rect->SetAnchoredPosition({x, y});
    rect->gameObject()->AddComponent<engine::Image>()->SetColor(color);
    return rect;
}

std::vector<std::uint32_t> Draw(bool plain) {
    return DrawnOnSoftwareSurface(kW, kH, [plain](SDL_Renderer* renderer) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        Painter painter(renderer);
        painter.SetPlainScene(plain);
        painter.DrawFrame();
    });
}

TEST(PainterScene, TheQuickWayDrawsThePlainWaysPicture) {
    engine::testing::Harness h;
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetBackgroundColor({0.1f, 0.2f, 0.4f, 1.f});
    eye->transform()->SetPosition({0.3f, 4.f, -7.f});
    eye->transform()->LookAt(glm::vec3(0.f, 0.f, 6.f));
    // A road running from behind the camera to far ahead (cut at the near plane, and so large
    // near the camera that the renderer's sums wrap round), boxes on it, one see-through, one in
    // vertex colours, one across the picture's edge, a wall across it, and boxes behind and
    // beside the camera that are not seen.
    const auto box = Box(false);
    Place(box, {0.45f, 0.45f, 0.5f, 1.f}, {0.f, -0.5f, 40.f}, {300.f, 1.f, 120.f});
    Place(box, {0.9f, 0.2f, 0.2f, 1.f}, {-1.f, 0.5f, 4.f}, {1.f, 1.f, 1.f});
    Place(box, {0.2f, 0.5f, 0.95f, 0.45f}, {0.5f, 1.f, 8.f}, {4.f, 2.f, 0.5f});
    Place(Box(true), {1.f, 1.f, 1.f, 1.f}, {2.f, 0.8f, 6.f}, {1.5f, 1.5f, 1.5f});
    Place(box, {0.95f, 0.75f, 0.15f, 1.f}, {0.f, 2.f, 30.f}, {20.f, 4.f, 1.f});
    Place(box, {0.f, 1.f, 0.f, 1.f}, {0.f, 4.f, -12.f}, {1.f, 1.f, 1.f});
    Place(box, {1.f, 0.f, 1.f, 1.f}, {-40.f, 1.f, 5.f}, {1.f, 1.f, 1.f});
    Place(box, {0.6f, 0.25f, 0.75f, 1.f}, {-3.4f, 1.f, 5.f}, {1.f, 1.f, 1.f});  // across the left edge
    // A screen: opaque and see-through panels, one over the others, one half off the screen, one
    // inside a mask that cuts it, one over the whole screen.
    engine::GameObject* screen = engine::GameObject::Create<engine::RectTransform>("Screen");
    screen->AddComponent<engine::Canvas>();
    Panel(screen->transform(), 100, 1500, 500, 300, {0.9f, 0.9f, 0.2f, 1.f});
    Panel(screen->transform(), 300, 1400, 600, 250, {0.1f, 0.8f, 0.3f, 0.6f});
    Panel(screen->transform(), -150, 900, 400, 200, {0.8f, 0.3f, 0.9f, 0.35f});
    engine::RectTransform* mask = Panel(screen->transform(), 500, 300, 300, 200, {0.2f, 0.2f, 0.3f, 1.f});
    mask->gameObject()->AddComponent<engine::RectMask2D>();
    Panel(mask, -100, 50, 600, 100, {1.f, 0.5f, 0.1f, 0.8f});
    Panel(screen->transform(), 0, 0, 1080, 1920, {0.f, 0.f, 0.f, 0.2f});
    h.Step();

    const std::vector<std::uint32_t> quick = Draw(false), plain = Draw(true);
    ASSERT_EQ(quick.size(), plain.size());
    std::size_t differ = 0, first = quick.size();
    for (std::size_t i = 0; i < quick.size(); ++i)
        if (quick[i] != plain[i]) ++differ, first = std::min(first, i);
    EXPECT_EQ(differ, 0u) << "first at " << first % kW << "," << first / kW;
    // The scene is there under the screen's dark veil: the red box, the road, the background and
    // the yellow panel each cover some pixels.
    const auto count = [&](auto near) {
        std::size_t n = 0;
        for (const std::uint32_t p : quick) n += near((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff) ? 1 : 0;
        return n;
    };
    EXPECT_GT(count([](unsigned r, unsigned g, unsigned b) { return r > 120 && g < 70 && b < 70; }), 50u);
    EXPECT_GT(count([](unsigned r, unsigned g, unsigned b) { return r == g && r > 60 && b > r; }), 500u);
    EXPECT_GT(count([](unsigned r, unsigned g, unsigned b) { return r < 40 && g < 60 && b > 70; }), 500u);
    EXPECT_GT(count([](unsigned r, unsigned g, unsigned b) { return r > 150 && g > 150 && b < 60; }), 500u);
}

}  // namespace
}  // namespace vexa::app::viewer
