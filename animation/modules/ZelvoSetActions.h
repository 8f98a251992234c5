// The "Set" actions: each writes one property of its targets at once, at the lifecycle step of
// its group, typically to put targets into a known state before an animation runs. The value is
// read with forcing for every target, so a random value draws anew per target and per firing.
#pragma once
#include <cstdint>
#include <string_view>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include "animation/ZelvoActionWithTargets.h"
#include "animation/ZelvoSetBool.h"
#include "animation/ZelvoTransformUtil.h"
#include "animation/ZelvoValue.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"

namespace Qd::Zelvo::Modules {

using namespace Qd::Zelvo::Runtime;

// One targeted member: the component kind T, the value kind V, and how the value is written.
template <typename T, typename V>
class ZelvoActionSetValue : public ZelvoActionWithTargets<T> {
public:
    ZelvoValue<V>& ValueToSet() { return _value; }

    void OnTriggerAction(const ZelvoTargetList& targets, ZelvoPlayer* player, ZelvoClip* clip) override {
        for (T* target : this->GetTargets(targets)) Write(*target, _value.GetValue(true));
    }

protected:
    virtual void Write(T& target, const V& value) = 0;

    ZelvoValue<V> _value;
};

#define VEXA_ZELVO_SET_ACTION(Class, Kind, Value, Accessor, DisplayName) \
    class Class : public ZelvoActionSetValue<Kind, Value> {              \
    public:                                                              \
        static constexpr std::string_view kZelvoName = DisplayName;      \
        ZelvoValue<Value>& Accessor() { return _value; }                 \
                                                                         \
    protected:                                                           \
        void Write(Kind& target, const Value& value) override;           \
    };

// Position and rotation write in their space (world or relative to the parent).
class ZelvoActionSetPosition : public ZelvoActionSetValue<engine::Transform, glm::vec3> {
public:
    static constexpr std::string_view kZelvoName = "Set Position";
    ZelvoValue<glm::vec3>& Position() { return _value; }
    ZelvoSpace Space() const { return space; }
    void SetSpace(ZelvoSpace s) { space = s; }

protected:
    void Write(engine::Transform& target, const glm::vec3& value) override;

private:
    ZelvoSpace space = ZelvoSpace::World;
};

// Euler angles in degrees.
class ZelvoActionSetRotation : public ZelvoActionSetValue<engine::Transform, glm::vec3> {
public:
    static constexpr std::string_view kZelvoName = "Set Rotation";
    ZelvoValue<glm::vec3>& Rotation() { return _value; }
    ZelvoSpace Space() const { return space; }
    void SetSpace(ZelvoSpace s) { space = s; }

protected:
    void Write(engine::Transform& target, const glm::vec3& value) override;

private:
    ZelvoSpace space = ZelvoSpace::World;
};

VEXA_ZELVO_SET_ACTION(ZelvoActionSetScale, engine::Transform, glm::vec3, Scale, "Set Scale")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetAnchorMax, engine::RectTransform, glm::vec2, AnchorMax, "Set Anchor Max")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetAnchorMin, engine::RectTransform, glm::vec2, AnchorMin, "Set Anchor Min")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetAnchorPosition, engine::RectTransform, glm::vec3, AnchorPosition,
                      "Set Anchor Position")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetOffsetMax, engine::RectTransform, glm::vec2, OffsetMax, "Set Offset Max")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetOffsetMin, engine::RectTransform, glm::vec2, OffsetMin, "Set Offset Min")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetPivot, engine::RectTransform, glm::vec2, Pivot, "Set Pivot")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetSizeDelta, engine::RectTransform, glm::vec2, SizeDelta, "Set Size Delta")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetFillAmount, engine::Image, float, FillAmount, "Set Fill Amount")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetGraphicColor, engine::Graphic, glm::vec4, Color, "Set Color")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetCameraColor, engine::Camera, glm::vec4, Color, "Set Camera Color")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetCameraFieldOfView, engine::Camera, float, FieldOfView, "Set Camera FOV")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetCameraOrthographicSize, engine::Camera, float, OrthographicSize,
                      "Set Orthographic Size")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetCanvasGroupAlpha, engine::CanvasGroup, float, Alpha, "Set CanvasGroup Alpha")

namespace GLYPH {
VEXA_ZELVO_SET_ACTION(ZelvoActionSetGlyphCharacterSpacing, engine::Text, float, CharacterSpacing,
                      "Set Character Spacing")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetGlyphFontColor, engine::Text, glm::vec4, Color, "Set Font Color")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetGlyphLineSpacing, engine::Text, float, LineSpacing, "Set Line Spacing")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetGlyphSize, engine::Text, float, Size, "Set Font Size")
VEXA_ZELVO_SET_ACTION(ZelvoActionSetGlyphWordSpacing, engine::Text, float, WordSpacing, "Set Word Spacing")
}  // namespace GLYPH

#undef VEXA_ZELVO_SET_ACTION

enum class ZelvoSetType : std::int32_t { Set = 0, Add = 1 };

// Sets the active flag of each clip target's object; Disabled leaves them as they are.
class ZelvoActionSetActive : public ZelvoAction {
public:
    static constexpr std::string_view kZelvoName = "Set Active Action";
    ZelvoSetBool Active() const { return active; }
    void SetActive(ZelvoSetBool value) { active = value; }
    void OnTriggerAction(const ZelvoTargetList& targets, ZelvoPlayer* player, ZelvoClip* clip) override;

private:
    ZelvoSetBool active = ZelvoSetBool::Disabled;
};

// Sets (or adds to) the clip's own duration, kept within 0.001 .. the rest of the timeline.
class ZelvoActionSetDuration : public ZelvoAction {
public:
    static constexpr std::string_view kZelvoName = "Set Duration";
    ZelvoSetType SetTypeValue() const { return zelvoSetType; }
    void SetSetType(ZelvoSetType type) { zelvoSetType = type; }
    ZelvoValue<float>& Duration() { return duration; }
    void OnTriggerAction(const ZelvoTargetList& targets, ZelvoPlayer* player, ZelvoClip* clip) override;
    void OnValidate(ZelvoPlayer* player, ZelvoClip* clip) override;

private:
    ZelvoSetType zelvoSetType = ZelvoSetType::Set;
    ZelvoValue<float> duration;
};

// Sets (or adds to) the clip's own start time, kept within 0.001 .. the timeline less the duration.
class ZelvoActionSetStartTime : public ZelvoAction {
public:
    static constexpr std::string_view kZelvoName = "Set Start Time";
    ZelvoSetType SetTypeValue() const { return setType; }
    void SetSetType(ZelvoSetType type) { setType = type; }
    ZelvoValue<float>& StartTime() { return startTime; }
    void OnTriggerAction(const ZelvoTargetList& targets, ZelvoPlayer* player, ZelvoClip* clip) override;
    void OnValidate(ZelvoPlayer* player, ZelvoClip* clip) override;

private:
    ZelvoSetType setType = ZelvoSetType::Set;
    ZelvoValue<float> startTime;
};

}  // namespace Qd::Zelvo::Modules
