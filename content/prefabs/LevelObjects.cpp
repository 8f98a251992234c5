#include "content/prefabs/Prefabs.h"

namespace content {

void RegisterLevelObjectPrefabs() {}

}  // namespace content
