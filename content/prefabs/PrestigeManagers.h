// The prestige manager and the rebuild shown after a prestige, placed in the UI scene ahead of the
// screens so the prestige button, popups and rows find them when they subscribe.
#pragma once

namespace content {

void BuildPrestigeManagers();

}  // namespace content
