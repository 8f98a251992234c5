#include "animation/modules/ZelvoSetActions.h"

#include "animation/ZelvoClip.h"
#include "animation/ZelvoPlayer.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Qd::Zelvo::Modules {

void ZelvoActionSetPosition::Write(engine::Transform& t, const glm::vec3& v) {
    ZelvoTransformUtil::SetPosition(&t, v, space);
}
void ZelvoActionSetRotation::Write(engine::Transform& t, const glm::vec3& v) {
    ZelvoTransformUtil::SetRotationEuler(&t, v, space);
}
void ZelvoActionSetScale::Write(engine::Transform& t, const glm::vec3& v) { t.SetLocalScale(v); }
void ZelvoActionSetAnchorMax::Write(engine::RectTransform& t, const glm::vec2& v) { t.SetAnchorMax(v); }
void ZelvoActionSetAnchorMin::Write(engine::RectTransform& t, const glm::vec2& v) { t.SetAnchorMin(v); }
void ZelvoActionSetAnchorPosition::Write(engine::RectTransform& t, const glm::vec3& v) { t.SetAnchoredPosition3D(v); }
void ZelvoActionSetOffsetMax::Write(engine::RectTransform& t, const glm::vec2& v) { t.SetOffsetMax(v); }
void ZelvoActionSetOffsetMin::Write(engine::RectTransform& t, const glm::vec2& v) { t.SetOffsetMin(v); }
void ZelvoActionSetPivot::Write(engine::RectTransform& t, const glm::vec2& v) { t.SetPivot(v); }
void ZelvoActionSetSizeDelta::Write(engine::RectTransform& t, const glm::vec2& v) { t.SetSizeDelta(v); }
void ZelvoActionSetFillAmount::Write(engine::Image& t, const float& v) { t.SetFillAmount(v); }
void ZelvoActionSetGraphicColor::Write(engine::Graphic& t, const glm::vec4& v) { t.SetColor(v); }
void ZelvoActionSetCameraColor::Write(engine::Camera& t, const glm::vec4& v) { t.SetBackgroundColor(v); }
void ZelvoActionSetCameraFieldOfView::Write(engine::Camera& t, const float& v) { t.SetFieldOfView(v); }
void ZelvoActionSetCameraOrthographicSize::Write(engine::Camera& t, const float& v) { t.SetOrthographicSize(v); }
void ZelvoActionSetCanvasGroupAlpha::Write(engine::CanvasGroup& t, const float& v) { t.SetAlpha(v); }

namespace GLYPH {
void ZelvoActionSetGlyphCharacterSpacing::Write(engine::Text& t, const float& v) { t.SetCharacterSpacing(v); }
void ZelvoActionSetGlyphFontColor::Write(engine::Text& t, const glm::vec4& v) { t.SetColor(v); }
void ZelvoActionSetGlyphLineSpacing::Write(engine::Text& t, const float& v) { t.SetLineSpacing(v); }
void ZelvoActionSetGlyphSize::Write(engine::Text& t, const float& v) { t.SetFontSize(v); }
void ZelvoActionSetGlyphWordSpacing::Write(engine::Text& t, const float& v) { t.SetWordSpacing(v); }
}  // namespace GLYPH

void ZelvoActionSetActive::OnTriggerAction(const ZelvoTargetList& targets, ZelvoPlayer*, ZelvoClip*) {
    if (active == ZelvoSetBool::Disabled) return;
    const bool on = ZelvoSetBoolExtension::GetValue(active);
    for (engine::Component* target : targets) {
        if (!target || !engine::IsLive(target)) {
            engine::Debug::LogWarning(
                "ZelvoActionSetActive: target '' is neither a scene object nor a component; skipped.");
            continue;
        }
        target->gameObject()->SetActive(on);
    }
}

namespace {

constexpr float kMinimumTime = 0.001f;

// Within kMinimumTime .. upper; the minimum wins when upper is below it.
float Limit(float v, float upper) {
    const float limited = v > upper ? upper : v;
    return limited < kMinimumTime ? kMinimumTime : limited;
}

void RaiseToMinimum(ZelvoValue<float>& value) {
    if (value.Value() < kMinimumTime) value.SetValueField(kMinimumTime);
    if (value.RandomValue1() < kMinimumTime) value.SetRandomValue1(kMinimumTime);
    if (value.RandomValue2() < kMinimumTime) value.SetRandomValue2(kMinimumTime);
}

}  // namespace

void ZelvoActionSetDuration::OnTriggerAction(const ZelvoTargetList&, ZelvoPlayer* player, ZelvoClip* clip) {
    if (!clip) return;
    float v = duration.GetValue(true);
    if (zelvoSetType == ZelvoSetType::Add) v += clip->GetDuration();
    ZelvoPlayer* owner = player ? player : clip->Player();
    const float upper = owner ? owner->GetTimelineDuration() - clip->GetStartTime() : v;
    clip->SetDuration(Limit(v, upper));
    if (owner) owner->OnValidate();
}

void ZelvoActionSetDuration::OnValidate(ZelvoPlayer* player, ZelvoClip* clip) {
    ZelvoAction::OnValidate(player, clip);
    RaiseToMinimum(duration);
}

void ZelvoActionSetStartTime::OnTriggerAction(const ZelvoTargetList&, ZelvoPlayer* player, ZelvoClip* clip) {
    if (!clip) return;
    float v = startTime.GetValue(true);
    if (setType == ZelvoSetType::Add) v += clip->GetStartTime();
    ZelvoPlayer* owner = player ? player : clip->Player();
    const float upper = owner ? owner->GetTimelineDuration() - clip->GetDuration() : v;
    clip->SetStartTime(Limit(v, upper));
    if (owner) owner->OnValidate();
}

void ZelvoActionSetStartTime::OnValidate(ZelvoPlayer* player, ZelvoClip* clip) {
    ZelvoAction::OnValidate(player, clip);
    RaiseToMinimum(startTime);
}

}  // namespace Qd::Zelvo::Modules
