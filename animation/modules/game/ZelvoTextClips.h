// Text clips: set a text on entry (restored when a backward pass leaves the span), and a
// typewriter that reveals its text one character at a time, evenly over the span.
#pragma once
#include <string>
#include "animation/ZelvoClip.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Ref.h"

namespace Vexa::Core::CustomZelvoModules {

using namespace Qd::Zelvo::Runtime;
using Qd::Qd_PlayDirection;

class ZelvoSetText : public ZelvoClip {
public:
    engine::Ref<engine::Text> glyphText;
    std::string textToSet = "Default Text";

    bool HasError(std::string& error) const override;
    void OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) override;
    void Exit() override;
    void Enter() override;
    std::type_index GetTargetType() const override { return typeid(engine::Text); }
    std::vector<engine::Object*> GetTargets() const override { return {glyphText.get()}; }

private:
    std::string previousText;
};

class ZelvoTypeWriter : public ZelvoClip {
public:
    engine::Ref<engine::Text> glyphAnimator;
    std::string textToShow = "TypeWriter Text";

    bool HasError(std::string& error) const override;
    void OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;
    std::type_index GetTargetType() const override { return typeid(engine::Text); }
    std::vector<engine::Object*> GetTargets() const override { return {glyphAnimator.get()}; }

private:
    float timeVisibleCharacter = 0;  // seconds per character; 0 when there is none to reveal
};

}  // namespace Vexa::Core::CustomZelvoModules
