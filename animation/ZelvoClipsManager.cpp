/*
 * Validates the clips by index in one pass, leaving the clips after an empty entry unvalidated in
 * that pass.
 */
#include "animation/ZelvoClipsManager.h"

namespace Qd::Zelvo::Runtime {

void ZelvoClipsManager::OnValidate(ZelvoPlayer* player) {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (!clips[i]) {
            InitForEditor();
            return;
        }
        clips[i]->OnValidate(player);
    }
}

}  // namespace Qd::Zelvo::Runtime
