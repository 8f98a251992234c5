/*
 * Runs the canvas shortcuts against real UI components under the test harness and checks the
 * values the components end up with. A table drives most of it: each case prepares a component,
 * starts a one-second tween and reads back one number at half time and at the end. A separate test
 * covers a control with its own value and what happens to a tween when its element is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tween/CanvasTweens.h"

namespace tween {
namespace {

using engine::RectTransform;

// Members are built in declaration order, which matters here: the harness exists before any
// object, and the panel's rect exists before the label is parented to it. The text sits on the
// label, so it can be destroyed without taking the image, group or gauge with it.
struct CanvasTweenFixture {
    engine::testing::Harness h;
    engine::GameObject* go = engine::GameObject::Create<RectTransform>("Panel");
    RectTransform* rect = static_cast<RectTransform*>(go->transform());
    engine::Image* image = go->AddComponent<engine::Image>();
    engine::CanvasGroup* group = go->AddComponent<engine::CanvasGroup>();
    engine::GameObject* label = engine::GameObject::Create<RectTransform>("Label", rect);
    engine::Text* text = label->AddComponent<engine::Text>();
};

// A slider-like control with value() and SetValue.
class Gauge : public engine::Component {
public:
    float value() const { return _value; }
    void SetValue(float v) { _value = v; }

private:
    float _value = 0.f;
};

TEST(CanvasTweens, EachShortcutReachesItsEndAndIsHalfWayAtHalfTime) {
    struct Case {
        std::string name;
        std::function<void(CanvasTweenFixture&)> prepare;
        std::function<Tween(CanvasTweenFixture&)> make;
        // Reduces the state to one float. Some cases add a second channel that must not change, so
        // that a shortcut overwriting it shows up in the sum.
        std::function<float(CanvasTweenFixture&)> read;
        float mid;
        float end;
    };
    const Case cases[] = {
        {"group fade", [](auto& f) { f.group->SetAlpha(1.f); }, [](auto& f) { return DOFade(f.group, 0.f, 1.f); },
         [](auto& f) { return f.group->alpha(); }, 0.5f, 0.f},
        {"image fade",
         [](auto& f) {
             f.image->SetColor({1, 0, 0, 1});
         },
         [](auto& f) { return DOFade(f.image, 0.f, 1.f); }, [](auto& f) { return f.image->color().a; }, 0.5f, 0.f},
        {"text fade keeps the colour",
         [](auto& f) {
             // Green stays 1 while alpha goes from 0 to 1, so the sum reads 1.5 at half time and 2
             // at the end. Losing the green would make both checks fail.
             f.text->SetColor({0, 1, 0, 0});
         },
         [](auto& f) { return DOFade(f.text, 1.f, 1.f); },
         [](auto& f) { return f.text->color().a + f.text->color().g; }, 1.5f, 2.f},
        {"colour",
         [](auto& f) {
             f.image->SetColor({0, 0, 0, 1});
         },
         [](auto& f) {
             return DOColor(f.image, {1, 0.5f, 0, 1}, 1.f);
         },
         [](auto& f) { return f.image->color().g; }, 0.25f, 0.5f},
        {"fill amount", [](auto& f) { f.image->SetFillAmount(0.f); },
         [](auto& f) { return DOFillAmount(f.image, 1.f, 1.f); }, [](auto& f) { return f.image->fillAmount(); }, 0.5f,
         1.f},
        {"anchored position",
         [](auto& f) {
             f.rect->SetAnchoredPosition({0, 10});
         },
         [](auto& f) {
             return DOAnchorPos(f.rect, {100, 10}, 1.f);
         },
         [](auto& f) { return f.rect->anchoredPosition().x; }, 50.f, 100.f},
        {"anchored x keeps y",
         [](auto& f) {
             // The untouched y of 10 is part of the reading: 50 + 10 = 60 half way, 100 + 10 = 110
             // at the end.
             f.rect->SetAnchoredPosition({0, 10});
         },
         [](auto& f) { return DOAnchorPosX(f.rect, 100, 1.f); },
         [](auto& f) { return f.rect->anchoredPosition().x + f.rect->anchoredPosition().y; }, 60.f, 110.f},
        {"anchored y keeps x",
         [](auto& f) {
             // The same check the other way round: x stays 5, so the sums are 5 - 50 = -45 and 5 -
             // 100 = -95.
             f.rect->SetAnchoredPosition({5, 0});
         },
         [](auto& f) { return DOAnchorPosY(f.rect, -100, 1.f); },
         [](auto& f) { return f.rect->anchoredPosition().x + f.rect->anchoredPosition().y; }, -45.f, -95.f},
        {"size delta",
         [](auto& f) {
             f.rect->SetSizeDelta({100, 100});
         },
         [](auto& f) {
             return DOSizeDelta(f.rect, {300, 100}, 1.f);
         },
         [](auto& f) { return f.rect->sizeDelta().x; }, 200.f, 300.f},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps tweens and component values from leaking into the next
        // one.
        CanvasTweenFixture f;
        c.prepare(f);
        // The expected middles assume a straight line, so the default ease is replaced before the
        // first frame plays.
        c.make(f).SetEase(Ease::Linear);
        // Four frames of 0.125 make 0.5 seconds, half of each tween.
        f.h.Step(4, 0.125f);
        EXPECT_NEAR(c.read(f), c.mid, 1e-4f) << c.name;
        f.h.Step(4, 0.125f);
        EXPECT_NEAR(c.read(f), c.end, 1e-4f) << c.name;
    }
}

TEST(CanvasTweens, SliderValuesAndDestroyedElements) {
    CanvasTweenFixture f;
    Gauge* gauge = f.go->AddComponent<Gauge>();
    Tween value = DOValue(gauge, 10.f, 1.f).SetEase(Ease::Linear);
    Tween fade = DOFade(f.text, 0.f, 1.f);
    f.h.Step(4, 0.125f);
    EXPECT_FLOAT_EQ(gauge->value(), 5.f);
    engine::DestroyImmediate(f.label);
    // Destroying the label does not end the fade by itself; the registry notices the lost owner at
    // its next update, hence one more frame. The gauge tween is then at 0.625 of its second and
    // still running.
    f.h.Step(1, 0.125f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(value.IsActive());
    EXPECT_EQ(Count(gauge), 1);
}

}  // namespace
}  // namespace tween
