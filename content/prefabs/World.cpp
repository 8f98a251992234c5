#include "content/prefabs/Prefabs.h"

namespace content {

void RegisterWorldPrefabs() {}

}  // namespace content
