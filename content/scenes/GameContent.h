// The game's content as the engine sees it: the data assets under "Database" (the table database
// loaded from the shipped rows, the save asset and the remote-configuration asset) and the
// scenes "SceneBoot", "SceneUI" and "SceneLevel". Registered again at every boot of the engine.
#pragma once
#include <filesystem>
#include <string_view>

namespace content {

inline constexpr std::string_view SceneBoot = "SceneBoot";

// Installs the registration as a start-up hook (once per process) and runs it now when the
// engine has already booted. `contentDir` holds database/<Table>.json.
void InstallGameContent(const std::filesystem::path& contentDir);
// The source tree's content folder, or $VEXA_CONTENT_DIR when set.
std::filesystem::path DefaultContentDir();

}  // namespace content
