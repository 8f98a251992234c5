// The player state of the world tables: the era's level-end state and the tutorial flags are
// saved and survive a merge; the rest of the world is content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/TableTestKit.h"

namespace Vexa::Data {
namespace {

using Testing::SavedCase;

const std::vector<SavedCase> kWorldSaved = {
    {"Era", {"LevelEndColumnState"}},
    {"Tutorial", {"isCompleted", "isPermanent"}},
    {"Level", {}},
    {"LevelTemplate", {}},
    {"LevelPrefab", {}},
    {"LevelEndColumn", {}},
    {"LevelEndCoumnPrefab", {}},
    {"RunnerSettings", {}},
    {"CameraSettings", {}},
    {"Gates", {}},
    {"GateHealth", {}},
    {"GateMaterials", {}},
    {"GateConfig", {}},
    {"CleaningZone", {}},
    {"Collectibles", {}},
    {"WaterJets", {}},
    {"EvolverCapacity", {}},
    {"CurrencyCollectibleHpThreshold", {}},
    {"LevelObject", {}},
};

TEST(WorldSave, ExactlyThePlayerStateFieldsAreSaved) { Testing::ExpectExactlyTheseSavedFields("world", kWorldSaved); }

TEST(WorldSave, EverySavedFieldSurvivesSaveAndMerge) {
    Testing::ExpectSavedFieldsSurviveSaveAndMerge(Testing::TablesWithSavedFields(kWorldSaved));
}

}  // namespace
}  // namespace Vexa::Data
