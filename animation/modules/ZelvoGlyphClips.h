// Value clips on text components: the text colour, the font size, and the character, line and
// word spacing (each spacing optional, created disabled).
#pragma once
#include "animation/modules/ZelvoLookClips.h"
#include "platform/canvas/Text.h"

namespace Qd::Zelvo::Modules::GLYPH {

class ZelvoClipGlyphFontColor : public ZelvoSingleValueClip<engine::Text, glm::vec4> {
public:
    ZelvoInterpolation<glm::vec4>& FontColor() { return _interpolation; }

protected:
    glm::vec4 Read(engine::Text& t) const override { return t.color(); }
    void Write(engine::Text& t, const glm::vec4& v) const override { t.SetColor(v); }
    glm::vec4 Combine(glm::vec4 a, glm::vec4 b) const override { return a * b; }
};

class ZelvoClipGlyphSize : public ZelvoSingleValueClip<engine::Text, float> {
public:
    ZelvoInterpolation<float>& Size() { return _interpolation; }

protected:
    float Read(engine::Text& t) const override { return t.fontSize(); }
    void Write(engine::Text& t, const float& v) const override { t.SetFontSize(v); }
};

class ZelvoClipGlyphSpacing : public ZelvoClipWithTarget<engine::Text> {
public:
    ZelvoInterpolation<float>& CharacterSpacing() { return characterSpacing; }
    ZelvoInterpolation<float>& LineSpacing() { return lineSpacing; }
    ZelvoInterpolation<float>& WordSpacing() { return wordSpacing; }

    void Enter() override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;

private:
    ZelvoInterpolation<float> characterSpacing{false};
    ZelvoInterpolation<float> lineSpacing{false};
    ZelvoInterpolation<float> wordSpacing{false};
};

}  // namespace Qd::Zelvo::Modules::GLYPH
