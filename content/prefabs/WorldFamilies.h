// The template families registered by RegisterWorldPrefabs, one builder file each.
#pragma once

namespace content {

// Every Materials/* name, and the table loader that finds them (WorldMaterials.cpp).
void RegisterWorldMaterials();

// Prefabs/Weapons/* and Prefabs/Bullets/* (Weapons.cpp).
void RegisterWeaponPrefabs();

// Prefabs/Road/edge_*, Prefabs/Environment/* and Prefabs/Portal/* (WorldRoad.cpp).
void RegisterRoadPrefabs();

// The level-end platform and Prefabs/LevelEnd/column_* (LevelEnd.cpp).
void RegisterLevelEndPrefabs();

// Prefabs/Currency/particle2d_* and Prefabs/UI/frame_weapon_* (WorldUi.cpp).
void RegisterWorldUiPrefabs();

}  // namespace content
