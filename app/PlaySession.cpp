/*
 * Runs one GameSession at a time and can swap it for a fresh one built from the same options.
 * Start opens and boots it, Step drives it, and Close drops it. Step, Close and PrintReport do
 * nothing while no session is held, so a report has to be printed before Close.
 */
#include "app/PlaySession.h"

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DebugFileRotation.h"
#include "platform/engine/Time.h"
#include "platform/sdk/RemoteConfig.h"

namespace vexa::app {

bool PlaySession::Start(std::string* error) {
    auto session = std::make_unique<GameSession>();
    if (!session->Open(_options, error)) return false;
    // Passes the session's event on to this object's own, so subscribers here keep hearing frames
    // after Restart replaces the session.
    session->FrameStepped.Subscribe([this](long frames) { FrameStepped.Invoke(frames); });
    // Kept only once Open has succeeded; true from Start means opened and booted, not yet
    // Initialized.
    _session = std::move(session);
    _session->Boot();
    return true;
}

void PlaySession::Step(long frames) {
    if (_session) _session->Step(frames);
}

bool PlaySession::Restart(std::string* error) {
    // The simulated clock goes on from now; the real one needs nothing.
    if (_options.clockStart) _options.clockStart = engine::Clock::UtcNow();
    // The old session goes before the new one opens. If Start then fails, none is held, yet the
    // restart is counted.
    Close();
    ++_restarts;
    return Start(error);
}

void PlaySession::Close() {
    if (!_session) return;
    _session->Close();
    _session.reset();
}

void PlaySession::PrintReport(std::FILE* out) const {
    if (!_session) return;
    const GameSession& session = *_session;
    for (const std::string& step : session.StepsReached()) std::fprintf(out, "start-up: %s\n", step.c_str());
    if (session.Initialized()) {
        std::fprintf(out, "%s\n", session.TimingLine().c_str());
        std::fprintf(out, "game state: %s\n", session.GameStateName().c_str());
        std::fprintf(out, "level index: %d\n", GameSession::CurrentLevelIndex());
        for (const std::string& balance : GameSession::Balances()) std::fprintf(out, "balance %s\n", balance.c_str());
        std::error_code ec;
        const auto remoteFile =
            std::filesystem::path(engine::Application::persistentDataPath()) / std::string(sdk::RemoteConfig::FileName);
        // With ec, a failed lookup reads as no file instead of throwing.
        if (std::filesystem::exists(remoteFile, ec)) {
            const auto keys = GameSession::RemoteAppliedKeys();
            if (keys.empty()) std::fprintf(out, "remote applied: none\n");
            for (const std::string& key : keys) std::fprintf(out, "remote applied: %s\n", key.c_str());
            std::fprintf(out, "remote config version: %s\n",
                         engine::ClipForEcho(GameSession::RemoteConfigVersion()).c_str());
        }
        std::fprintf(out, "cloud synced version: %d\n", GameSession::CloudSyncedVersion());
    }
    std::fprintf(out, "frames: %ld\n", session.frames());
    std::fprintf(out, "simulated time: %.2f s\n", engine::Time::unscaledTime());
}

}  // namespace vexa::app
