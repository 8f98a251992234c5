#include "content/prefabs/Prefabs.h"

namespace content {

void RegisterPlayerPrefabs() {}

void BuildPlayerAndManagers(engine::Scene&) {}

}  // namespace content
