/*
 * Keeps one random stream, made at first use and returned to the default seed by a reset hook.
 */
#include "animation/ZelvoRandom.h"

#include "platform/engine/App.h"

namespace Qd::Zelvo::Runtime {

engine::RandomStream& ZelvoRandom::Stream() {
    static engine::RandomStream stream(engine::Random::DefaultSeed);
    // Static, so the hook is added only once.
    static const bool installed = [] {
        engine::App::AddResetHook([] { stream.InitState(engine::Random::DefaultSeed); });
        return true;
    }();
    (void)installed;
    return stream;
}

void ZelvoRandom::InitState(int seed) { Stream().InitState(seed); }

}  // namespace Qd::Zelvo::Runtime
