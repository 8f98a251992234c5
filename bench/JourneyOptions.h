// The session the journey benchmarks play: a fresh data folder in the harness's, seed 1 (or the
// one given) and the clock starting at 2026-01-05 09:00 UTC, as
// `vexa play --seed 1 --clock 2026-01-05T09:00:00Z`.
#pragma once
#include "app/GameSession.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/testing/Harness.h"

namespace vexa::bench {

inline app::GameSession::Options JourneyOptions(const engine::testing::Harness& h, int seed = 1) {
    app::GameSession::Options options;
    options.dataDir = (h.dataFolder() / "journey").string();
    options.seed = seed;
    options.clockStart = engine::DateTime(2026, 1, 5, 9, 0, 0, engine::DateTimeKind::Utc);
    return options;
}

}  // namespace vexa::bench
