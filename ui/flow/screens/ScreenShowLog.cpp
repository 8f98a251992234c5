/*
 * Joins the name and the optional detail with a space and logs the line under the "UIManager" tag.
 */
#include "ui/flow/screens/ScreenShowLog.h"

#include <string>

#include "core/LogSystem.h"

namespace Vexa::Game::UI {

void LogScreenShown(std::string_view className, std::string_view detail) {
    std::string line = "Show " + std::string(className);
    if (!detail.empty()) line += " " + std::string(detail);
    Core::Utilities::LogSystem::Log("UIManager", line);
}

}  // namespace Vexa::Game::UI
