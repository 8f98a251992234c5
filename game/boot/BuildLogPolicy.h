// The build's log format, set once when the application starts, before any scene loads: plain
// messages carry no stack trace; warnings, errors and exceptions keep the engine's default.
#pragma once

namespace Vexa::Game {

class BuildLogPolicy {
public:
    static void Apply();
};

}  // namespace Vexa::Game
