/*
 * Drops the code callbacks of all seven moments, looping over pointers so that the events
 * themselves are cleared.
 */
#include "animation/ZelvoPlayerEvents.h"

namespace Qd::Zelvo::Runtime {

void ZelvoPlayerEvents::ClearActions() {
    for (engine::Event<>* e : {&StartPlayingAction, &CompletePlayingAction, &StartLoopAction, &CompleteLoopAction,
                               &PauseAction, &ResumeAction, &StopAction})
        e->Clear();
}

}  // namespace Qd::Zelvo::Runtime
