#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldFamilies.h"

namespace content {

void RegisterWorldPrefabs() {
    // Materials first: the other templates put them on their renderers.
    RegisterWorldMaterials();
    RegisterWeaponPrefabs();
    RegisterRoadPrefabs();
    RegisterLevelEndPrefabs();
    RegisterWorldUiPrefabs();
}

}  // namespace content
