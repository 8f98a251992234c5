/*
 * Runs the collectible and cleaning zone generators on a small table and checks what ends up under
 * their containers. A row supplies an asset path, the fixture's loader turns that path into a
 * template object, and a frame is stepped before the result is read. Both kinds are checked
 * through their shared base class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/world/DB_CleaningZone.h"
#include "data/world/DB_Collectibles.h"
#include "game/track/EraTemplateGenerator.h"
#include "game/track/tests/TrackFixture.h"
#include "platform/engine/Transform.h"
#include "platform/tabledb/Fields.h"

using Vexa::Game::Components::CleaningZones::CleaningZoneGenerator;
using Vexa::Game::Components::Collectibles::CollectibleGenerator;
using Vexa::Game::Components::Track::EraTemplateGenerator;

namespace {

class GeneratorTest : public TrackFixture {
protected:
    GeneratorTest() {
        pile = engine::GameObject::Create("PileTemplate");
        zone = engine::GameObject::Create("ZoneTemplate");
        // The loader is global and captures this, so the destructor has to clear it before the
        // fixture goes away. An unknown path loads as null.
        tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, [this](std::string_view path) -> void* {
            if (path == "Test/Pile") return pile;
            return path == "Test/Zone" ? zone : nullptr;
        });
    }
    ~GeneratorTest() override { tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, nullptr); }

    template <typename G>
    G* Make() {
        engine::GameObject* root = engine::GameObject::Create("Generator");
        // The object stays inactive until its fields are filled, so activation meets a complete
        // generator. The leftover child is there to show that placing empties the container first.
        root->SetActive(false);
        G* generator = root->AddComponent<G>();
        generator->container = engine::GameObject::Create("Container", root->transform())->transform();
        engine::GameObject::Create("Leftover", generator->container.get());
        generator->levelObjectPrefab = LevelObject("Anything");
        root->SetActive(true);
        return generator;
    }

    engine::GameObject* pile = nullptr;
    engine::GameObject* zone = nullptr;
};

}  // namespace

TEST_F(GeneratorTest, EachKindPlacesTheFirstTemplateOfItsEra) {
    DB_Collectibles* row = DB_Collectibles::NewEntity(era, [](DB_Collectibles* r) { r->Setname("Pile"); });
    // The path is stored by row index, so the row has to exist before its path can be set.
    DB_Collectibles::_prefab()->SetPath(row->RowIndex(), "Test/Pile");
    DB_CleaningZone* zoneRow = DB_CleaningZone::NewEntity(era, [](DB_CleaningZone* r) { r->Setname("Zone"); });
    DB_CleaningZone::_prefab()->SetPath(zoneRow->RowIndex(), "Test/Zone");

    std::vector<std::pair<EraTemplateGenerator*, const char*>> cases = {
        {Make<CollectibleGenerator>(), "PileTemplate"}, {Make<CleaningZoneGenerator>(), "ZoneTemplate"}};
    h.Step();
    for (auto& [generator, name] : cases) {
        SCOPED_TRACE(name);
        ASSERT_NE(generator->Spawned(), nullptr);
        EXPECT_EQ(generator->Spawned()->transform()->parent(), generator->container.get());
        // Only the start of the name is compared, which leaves room for a suffix on the placed
        // object.
        EXPECT_EQ(generator->Spawned()->name().rfind(name, 0), 0u);
        EXPECT_EQ(generator->container->childCount(), 1) << "the leftover child is removed";
        generator->Clear();
        // One more frame passes before counting, so the check does not depend on the removal being
        // immediate.
        h.Step();
        EXPECT_EQ(generator->container->childCount(), 0);
    }
}

TEST_F(GeneratorTest, NothingIsPlacedWithoutRowsOrLevelObject) {
    auto* noRows = Make<CollectibleGenerator>();
    auto* noObject = Make<CleaningZoneGenerator>();
    // Taken away before the first step, so the generator meets its first frame without a level
    // object.
    noObject->levelObjectPrefab = nullptr;
    h.Step();
    EXPECT_EQ(noRows->Spawned(), nullptr);
    EXPECT_EQ(noObject->Spawned(), nullptr);
}
