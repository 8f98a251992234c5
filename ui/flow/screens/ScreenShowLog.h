// One info line per screen or popup shown, so a headless run shows where the player is.
#pragma once
#include <string_view>

namespace Vexa::Game::UI {

// Logs "[UIManager] Show <className>", with an optional detail after the name.
void LogScreenShown(std::string_view className, std::string_view detail = {});

}  // namespace Vexa::Game::UI
