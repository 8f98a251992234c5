// The game as `vexa play` runs it: one GameSession at a time on the same options, started,
// stepped, restarted (a quit as on exit, then a fresh boot on the same data folder, the simulated
// wall clock going on from where it was) and reported on.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "platform/engine/Event.h"

namespace vexa::app {

class PlaySession {
public:
    explicit PlaySession(GameSession::Options options) : _options(std::move(options)) {}

    // Opens the data folder and loads the boot scene; false with the reason.
    bool Start(std::string* error);
    void Step(long frames);
    bool Restart(std::string* error);
    void Close();

    GameSession& session() { return *_session; }
    bool started() const { return _session != nullptr; }
    int restarts() const { return _restarts; }

    // What a run ends with: the start-up steps, timing, state, level, balances, remote groups,
    // cloud version, frames and simulated time.
    void PrintReport(std::FILE* out) const;

    // Raised after every frame stepped, across restarts, with the frames of the current session.
    engine::Event<long> FrameStepped;

private:
    GameSession::Options _options;
    std::unique_ptr<GameSession> _session;
    int _restarts = 0;
};

}  // namespace vexa::app
