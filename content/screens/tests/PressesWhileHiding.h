// Presses a player makes again as a screen or popup fades away.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Testing {

// Taps the named button of the screen three times, two frames apart, while it stays on screen;
// returns how many of the taps the button took as a press.
inline int PressThriceWhileItHides(engine::testing::Harness& h, engine::Component* screen, const std::string& path) {
    engine::Transform* button = screen->transform()->Find(path);
    EXPECT_NE(button, nullptr) << path;
    if (button == nullptr) return 0;
    int taken = 0;
    engine::ScopedSubscription counting;
    if (auto* pressable = button->GetComponent<UI::Core::Components::Button::UIButton>())
        counting = pressable->OnClickedEvent.SubscribeScoped([&taken] { ++taken; });
    for (int i = 0; i < 3 && button->gameObject()->activeInHierarchy(); ++i) {
        engine::Input::scripted().Tap(static_cast<engine::RectTransform*>(button));
        h.Step(2);
    }
    return taken;
}

}  // namespace Vexa::Testing
