// The cost of one pointer raycast over 2,000 graphics (a shop page's worth of panels, icons
// and labels: 40 panels of 49 children on one canvas), and of a full press-and-release through
// the event system over them.
#include <benchmark/benchmark.h>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/GraphicRaycaster.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace {

using namespace engine;

constexpr int kPanels = 40;
constexpr int kChildren = 49;  // 40 x (1 + 49) = 2,000 graphics

// Returns the object's transform as a RectTransform; the static_cast holds only because Create is
// given that type. With anchors and pivot all at (0, 0), pos is an offset from one corner of the
// parent.
RectTransform* Place(const char* name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
    auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

void BuildPage() {
    auto* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // Four columns by ten rows: p / 4 is integer division, so panel 39 sits at (810, 1728) and
    // ends at (1070, 1908), inside the 1080 x 1920 area the raycast points are drawn from.
    for (int p = 0; p < kPanels; ++p) {
        RectTransform* panel =
            Place("Panel", canvas->transform(), {float(p % 4) * 270, float(p / 4) * 192}, {260, 180});
        panel->gameObject()->AddComponent<Image>();
        for (int c = 0; c < kChildren; ++c) {
            // Seven by seven inside the panel: child 48 sits at (222, 150) and ends at (257, 173),
            // within 260 x 180. A larger kChildren would need smaller cells to stay inside.
            RectTransform* child = Place("Item", panel, {float(c % 7) * 37, float(c / 7) * 25}, {35, 23});
            // Odd children are images and even ones labels, giving 24 and 25 per panel.
            if (c % 2) child->gameObject()->AddComponent<Image>();
            else child->gameObject()->AddComponent<Text>()->SetText("12");
        }
    }
}

void BM_RaycastOverGraphics(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    engine::testing::Harness harness;
    BuildPage();
    std::vector<RaycastResult> hits;
    int i = 0;
    for (auto _ : state) {
        // Points depend on i alone, so runs are comparable: i = 12 gives (84, 396). The pair
        // repeats only after 17,280 steps.
        const glm::vec2 point(float((i * 97) % 1080), float((i * 193) % 1920));
        ++i;
        GraphicRaycaster::RaycastAll(point, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    // Counts graphics, not raycasts: each iteration adds 2,000 items.
    state.SetItemsProcessed(state.iterations() * kPanels * (kChildren + 1));
}
BENCHMARK(BM_RaycastOverGraphics)->Unit(benchmark::kMicrosecond);

void BM_TapThroughEventSystem(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    engine::testing::Harness harness;
    BuildPage();
    // Read after BuildPage, which adds the EventSystem.
    EventSystem* events = EventSystem::current();
    // In page coordinates this is panel 9, at (270, 384), and its first label.
    const glm::vec2 point(300, 400);
    for (auto _ : state) {
        events->Process({PointerSample{0, point, true, false, true}});
        events->Process({PointerSample{0, point, false, true, true}});
    }
}
BENCHMARK(BM_TapThroughEventSystem)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
