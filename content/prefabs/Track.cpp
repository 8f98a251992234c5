#include "content/prefabs/Prefabs.h"

namespace content {

void RegisterTrackPrefabs() {}

}  // namespace content
