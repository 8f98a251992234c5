#include "animation/modules/ZelvoGlyphClips.h"

namespace Qd::Zelvo::Modules::GLYPH {

void ZelvoClipGlyphSpacing::Enter() {
    ZelvoClipWithTarget::Enter();
    if (characterSpacing.Enabled())
        ZelvoSetupFromTargets(
            characterSpacing, targets, [](engine::Text& t) { return t.characterSpacing(); }, ZelvoCombine::Sum<float>,
            CurrentPlayDirection());
    if (lineSpacing.Enabled())
        ZelvoSetupFromTargets(
            lineSpacing, targets, [](engine::Text& t) { return t.lineSpacing(); }, ZelvoCombine::Sum<float>,
            CurrentPlayDirection());
    if (wordSpacing.Enabled())
        ZelvoSetupFromTargets(
            wordSpacing, targets, [](engine::Text& t) { return t.wordSpacing(); }, ZelvoCombine::Sum<float>,
            CurrentPlayDirection());
}

void ZelvoClipGlyphSpacing::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    const auto& list = targets.GetTargets();
    for (std::size_t i = 0; i < list.size(); ++i) {
        engine::Text* t = list[i].get();
        if (!t) continue;
        if (characterSpacing.Enabled())
            t->SetCharacterSpacing(characterSpacing.Interpolate(normalizedTime, i, &ZelvoLerpCache::FloatLerp));
        if (lineSpacing.Enabled())
            t->SetLineSpacing(lineSpacing.Interpolate(normalizedTime, i, &ZelvoLerpCache::FloatLerp));
        if (wordSpacing.Enabled())
            t->SetWordSpacing(wordSpacing.Interpolate(normalizedTime, i, &ZelvoLerpCache::FloatLerp));
    }
}

}  // namespace Qd::Zelvo::Modules::GLYPH
