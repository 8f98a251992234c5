/*
 * Takes the first argument as the command and hands the others to its runner, whose result becomes
 * the exit code. Help and version are answered before that; a missing or unknown command puts the
 * usage on stderr and returns 2.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "game/boot/UIScreenSplash.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(vexa::app::MainUsage(), stderr);
        return 2;
    }
    const std::string command = argv[1];
    vexa::app::Args rest(argv + 2, argv + argc);
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(vexa::app::MainUsage(), stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("vexa %s (build %s)\n", engine::Application::version().c_str(),
                    Vexa::Game::UI::UIScreenSplash::BuildNumber().c_str());
        return 0;
    }
    // Info lines go to vexa.log only; --verbose echoes them on stderr as well.
    const auto verbose = std::remove(rest.begin(), rest.end(), std::string("--verbose"));
    // Must come before the erase, which invalidates the iterator. From "play --verbose --seed 2"
    // the runner gets "--seed 2", repeated flags dropped too.
    engine::Debug::SetEchoInfoToStderr(verbose != rest.end());
    rest.erase(verbose, rest.end());
    if (command == "play") return vexa::app::RunPlay(rest);
    if (command == "db") return vexa::app::RunDb(rest);
    if (command == "debug") return vexa::app::RunDebug(rest);
    std::fprintf(stderr, "vexa: unknown command '%s'\n\n%s", command.c_str(), vexa::app::MainUsage());
    return 2;
}
