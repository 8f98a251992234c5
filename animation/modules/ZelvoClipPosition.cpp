/*
 * Enter sets the interpolation up from the targets' positions, and OnEvaluate writes the blended
 * position to the targets. The tracking variant repeats the setup before each write. All of them
 * run the base step first and leave the targets alone while the interpolation is disabled.
 */
#include "animation/modules/ZelvoClipPosition.h"

namespace Qd::Zelvo::Modules {

// Positions are read in the same space that the writes use; changing the space between setup and
// evaluation would apply the old coordinates in the new space.
void ZelvoClipPosition::SetupPosition() {
    ZelvoSetupFromTargets(
        position, targets, [this](engine::Transform& t) { return ZelvoTransformUtil::GetPosition(&t, space); },
        ZelvoCombine::Sum<glm::vec3>, CurrentPlayDirection());
}

// Shared by both Clone functions, so the two classes copy the same fields. On false the copy is
// incomplete and has to be dropped, as Clone does by returning null.
bool ZelvoClipPosition::CopyPositionTo(ZelvoClipPosition& copy) const {
    if (!CopyTargetClipTo(copy)) return false;
    copy.space = space;
    copy.position = position;
    return true;
}

std::shared_ptr<Clipweave::Runtime::Qd_ClipBase> ZelvoClipPosition::Clone() const {
    auto copy = std::make_shared<ZelvoClipPosition>();
    return CopyPositionTo(*copy) ? copy : nullptr;
}

bool ZelvoClipPosition::SameClipValues(const ZelvoClip& other) const {
    if (!ZelvoClip::SameClipValues(other)) return false;
    // A static cast checks nothing itself, so the base comparison has to come before it.
    const auto& o = static_cast<const ZelvoClipPosition&>(other);
    return SameTargets(o) && space == o.space && position.SameSettings(o.position);
}

// Overridden to create its own class: the inherited Clone would give a plain position clip, which
// stops tracking after Enter.
std::shared_ptr<Clipweave::Runtime::Qd_ClipBase> ZelvoClipPositionUpdate::Clone() const {
    auto copy = std::make_shared<ZelvoClipPositionUpdate>();
    return CopyPositionTo(*copy) ? copy : nullptr;
}

void ZelvoClipPosition::Enter() {
    ZelvoClipWithTarget::Enter();
    if (position.Enabled()) SetupPosition();
}

void ZelvoClipPosition::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    if (!position.Enabled()) return;
    ZelvoWriteToTargets(position, targets, normalizedTime, [this](engine::Transform& t, const glm::vec3& v) {
        ZelvoTransformUtil::SetPosition(&t, v, space);
    });
}

void ZelvoClipPositionUpdate::OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) {
    // Calls the target clip base and skips ZelvoClipPosition::OnEvaluate, which would write a
    // position from the old setup before SetupPosition reads the targets.
    ZelvoClipWithTarget::OnEvaluate(time, clipTime, normalizedTime, isPreviewing);
    if (!position.Enabled()) return;
    SetupPosition();
    ZelvoWriteToTargets(position, targets, normalizedTime, [this](engine::Transform& t, const glm::vec3& v) {
        ZelvoTransformUtil::SetPosition(&t, v, space);
    });
}

}  // namespace Qd::Zelvo::Modules
