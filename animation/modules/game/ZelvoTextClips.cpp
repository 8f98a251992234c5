/*
 * Two clips that change a text object. The first saves the old text at init, writes its own at
 * entry and puts the saved one back only when a backward pass exits. The second hides its text at
 * init, derives a time per character from the clip's duration, and shows one character per
 * evaluation.
 */
#include "animation/modules/game/ZelvoTextClips.h"

#include <algorithm>
#include <cmath>

namespace Vexa::Core::CustomZelvoModules {

bool ZelvoSetText::HasError(std::string& error) const {
    if (!glyphText) {
        error = "Text is not set";
        return true;
    }
    return ZelvoClip::HasError(error);
}

void ZelvoSetText::OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) {
    ZelvoClip::OnInit(player, isPreviewing, playDirection);
    if (glyphText) previousText = glyphText->text();
}

void ZelvoSetText::Enter() {
    ZelvoClip::Enter();
    if (glyphText) glyphText->SetText(textToSet);
}

void ZelvoSetText::Exit() {
    ZelvoClip::Exit();
    if (glyphText && CurrentPlayDirection() == Qd_PlayDirection::Backward) glyphText->SetText(previousText);
}

bool ZelvoTypeWriter::HasError(std::string& error) const {
    if (!glyphAnimator) {
        error = "GLYPH is not set";
        return true;
    }
    return ZelvoClip::HasError(error);
}

void ZelvoTypeWriter::OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) {
    ZelvoClip::OnInit(player, isPreviewing, playDirection);
    if (!glyphAnimator) return;
    glyphAnimator->SetTextHidden(textToShow);
    glyphAnimator->SetFirstVisibleCharacter(0);
    const int count = glyphAnimator->characterCount();
    // A 2 s clip with ten characters gives 0.2 s each; a count of 0 is kept out of the division.
    timeVisibleCharacter = count > 0 ? GetDuration() / static_cast<float>(count) : 0.f;
}

void ZelvoTypeWriter::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClip::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    if (!glyphAnimator) return;
    const int count = glyphAnimator->characterCount();
    if (count == 0) return;  // an empty text has nothing to reveal
    // A clip without a span reveals by its progress instead.
    const float share =
        timeVisibleCharacter > 0 ? clipTime / timeVisibleCharacter : normalizedTime * static_cast<float>(count);
    const int index = static_cast<int>(std::floor(share));
    // Clip time equal to the full duration gives index 10 of ten, cut to 9. Characters passed over
    // between two evaluations are not made up for.
    glyphAnimator->SetCharacterVisible(std::clamp(index, 0, count - 1), true);
}

}  // namespace Vexa::Core::CustomZelvoModules
