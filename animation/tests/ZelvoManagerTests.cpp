/*
 * Checks the registry in which the manager files enabled players by name, and the container
 * component that looks players up in a list it was given. Players join the registry when enabled
 * and leave it when disabled, so the tests drive it by switching game objects, changing IDs,
 * unloading a scene and destroying the manager. Name queries hand out shared lists that follow
 * their entry, and much of the checking is about what such a list shows once the entry is gone.
 * Scene steps let unloads and destruction take effect before results are read.
 */
#include "animation/ZelvoManager.h"

#include <gtest/gtest.h>

#include "animation/ZelvoPlayersContainer.h"
#include "animation/tests/ZelvoTestSupport.h"
#include "platform/engine/SceneManager.h"

namespace Qd::Zelvo::Testing {
namespace {

TEST(ZelvoManager, SpawnsBeforeTheFirstSceneAndFilesEnabledPlayersByName) {
    ZelvoScene scene;
    // The test never creates the manager; it has to be there after this single step.
    scene.Step(1, 0.1f);
    ASSERT_NE(ZelvoManager::Instance(), nullptr);
    EXPECT_EQ(ZelvoManager::Instance()->gameObject()->name(), "ZelvoManager");

    ZelvoPlayer* first = scene.NewPlayer(1.f, "first");
    ZelvoPlayer* second = scene.NewPlayer(1.f, "second");
    EXPECT_EQ(ZelvoManager::GetFirstPlayerByName("ZelvoPlayer"), first) << "the default name is shared";
    // Taken while two players exist; the third joins afterwards and must show through the same
    // pointer.
    const auto live = ZelvoManager::GetAllPlayersByName("ZelvoPlayer");
    ZelvoPlayer* third = scene.NewPlayer(1.f, "third");
    EXPECT_EQ(*live, (std::vector<ZelvoPlayer*>{first, second, third})) << "the entry's own list";

    first->gameObject()->SetActive(false);
    EXPECT_EQ(ZelvoManager::GetFirstPlayerByName("ZelvoPlayer"), second);
    // A new ID refiles an enabled player at once, with no step in between.
    third->SetPlayerUniqueID("Coins");
    EXPECT_EQ(ZelvoManager::PlayFirstPlayerByName("Coins"), third);
    EXPECT_TRUE(third->IsPlayingRequested());
    EXPECT_EQ(ZelvoManager::GetFirstPlayerByName("Missing"), nullptr);
    // An unknown name gives an empty list here, never a null pointer, so callers may dereference
    // the result; the single-player lookup gives null instead.
    EXPECT_TRUE(ZelvoManager::GetAllPlayersByName("Missing")->empty());
}

// A list handed out outlives its entry, whether the entry goes with its last player, with a
// scene unload or with the manager: it reads as empty and never holds a player that no longer
// leaves it.
TEST(ZelvoManager, AListHandedOutStaysReadableAfterItsEntryGoes) {
    ZelvoScene scene;
    engine::SceneManager::RegisterScene("ZelvoTestScene", [](engine::Scene&) {});
    scene.Step(1, 0.1f);
    ZelvoPlayer* coins = scene.NewPlayer(1.f, "coins");
    coins->SetPlayerUniqueID("Coins");
    ZelvoPlayer* gems = scene.NewPlayer(1.f, "gems");
    gems->SetPlayerUniqueID("Gems");
    const auto coinList = ZelvoManager::GetAllPlayersByName("Coins");
    const auto gemList = ZelvoManager::PlayAllPlayersByName("Gems");
    ASSERT_EQ(*coinList, std::vector<ZelvoPlayer*>{coins});
    ASSERT_EQ(*gemList, std::vector<ZelvoPlayer*>{gems});

    coins->gameObject()->SetActive(false);  // its entry goes with it
    EXPECT_TRUE(coinList->empty());
    // The unload clears the whole registry, so gems loses its entry although it was created before
    // this scene was loaded.
    engine::SceneManager::LoadScene("ZelvoTestScene", true);
    engine::SceneManager::UnloadSceneAsync("ZelvoTestScene");
    scene.Step(2, 0.1f);
    EXPECT_TRUE(gemList->empty()) << "the unload empties the registry and the lists it handed out";
    // By now gems is filed nowhere, so its own leaving finds no entry to take it out of.
    engine::Destroy(gems->gameObject());
    scene.Step(1, 0.1f);
    coins->gameObject()->SetActive(true);
    EXPECT_TRUE(coinList->empty()) << "a new entry has a list of its own";
    EXPECT_EQ(*ZelvoManager::GetAllPlayersByName("Coins"), std::vector<ZelvoPlayer*>{coins});
    EXPECT_TRUE(gemList->empty());

    const auto keptList = ZelvoManager::GetAllPlayersByName("Coins");
    ASSERT_NE(ZelvoManager::Instance(), nullptr);
    engine::Destroy(ZelvoManager::Instance()->gameObject());
    scene.Step(1, 0.1f);
    EXPECT_EQ(ZelvoManager::Instance(), nullptr);
    EXPECT_TRUE(keptList->empty()) << "the manager's going empties the lists it handed out";
    engine::Destroy(coins->gameObject());  // leaves no registry: the kept list must not hold it
    scene.Step(1, 0.1f);
    EXPECT_TRUE(keptList->empty());
}

TEST(ZelvoManager, SceneUnloadEmptiesTheRegistry) {
    ZelvoScene scene;
    engine::SceneManager::RegisterScene("ZelvoTestScene", [](engine::Scene&) {});
    scene.Step(1, 0.1f);
    ZelvoPlayer* player = scene.NewPlayer();
    ASSERT_EQ(ZelvoManager::GetFirstPlayerByName("ZelvoPlayer"), player);
    engine::SceneManager::LoadScene("ZelvoTestScene", true);
    engine::SceneManager::UnloadSceneAsync("ZelvoTestScene");
    scene.Step(2, 0.1f);
    EXPECT_EQ(ZelvoManager::GetFirstPlayerByName("ZelvoPlayer"), nullptr);
    player->gameObject()->SetActive(false);  // finds no entry: nothing happens
    // Enabling files the player again, so an unload does not shut it out for good.
    player->gameObject()->SetActive(true);
    EXPECT_EQ(ZelvoManager::GetFirstPlayerByName("ZelvoPlayer"), player);
}

TEST(ZelvoPlayersContainer, LooksPlayersUpByExactName) {
    ZelvoScene scene;
    std::vector<engine::Ref<ZelvoPlayer>> players;
    for (const char* name : {"A", "B", "A", "C"}) {
        ZelvoPlayer* p = scene.NewPlayer();
        p->SetPlayerUniqueID(name);
        players.emplace_back(p);
    }
    players.emplace_back();  // an empty entry is skipped
    auto* container = engine::GameObject::Create("container")->AddComponent<ZelvoPlayersContainer>();
    container->SetPlayers(players);
    // Only "A" is used twice, so the result is entries 0 and 2, in list order.
    EXPECT_EQ(container->GetSameIDPlayers(), (std::vector<ZelvoPlayer*>{players[0].get(), players[2].get()}));
    EXPECT_EQ(container->GetZelvoPlayersByName("A").size(), 2u);
    // Letter case counts: "a" does not find "A".
    EXPECT_EQ(container->GetZelvoPlayerByName("a"), nullptr);
    EXPECT_EQ(container->PlayFirstPlayerByName("C"), players[3].get());
    EXPECT_TRUE(players[3]->IsPlayingRequested());
}

}  // namespace
}  // namespace Qd::Zelvo::Testing
