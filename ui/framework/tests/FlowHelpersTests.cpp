// The small scene helpers of the flow screens: the fly-to target helpers, the UI target
// follower and the render-stats label.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "animation/modules/ZelvoClipScale.h"
#include "animation/modules/game/ZelvoJumpToTarget.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "data/weapons/DB_WeaponList.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraWeapons.h"
#include "data/world/DB_Era.h"
#include "ui/framework/UIManager.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"
#include "ui/framework/EraAnimHelper.h"
#include "ui/framework/FlyToButtonAnimHelpers.h"
#include "ui/framework/ProfilerRenderStatsLabel.h"
#include "ui/framework/UITargetFollower.h"
#include "ui/flow/upgrades/UIFrameWeapon.h"
#include "ui/flow/upgrades/WeaponAnimHelper.h"
#include "platform/tabledb/Fields.h"
#include "game/testing/UIFixture.h"

namespace ui_test {
namespace {

using Qd::Zelvo::Modules::ZelvoClipPosition;
using Qd::Zelvo::Runtime::AddZelvoClip;
using Qd::Zelvo::Runtime::ZelvoValueType;
using Qd::Zelvo::Runtime::ZelvoValueVector3Type;
using Vexa::Game::Managers::UIManager;

// Sets up what the helpers look for: a UI manager with its buttons, and a one-second animation
// player to hold clips. The tests hand a helper its player but not the manager or the button, so
// the helper has to reach those itself. The manager's prestige button is left unset, which one
// test relies on.
class FlowHelpers : public UIFixture {
protected:
    FlowHelpers() {
        ui = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
        button = engine::GameObject::Create("ButtonSkills");
        // A position away from the origin, so a clip end read from the button cannot be mistaken
        // for an authored zero.
        button->transform()->SetPosition({100.f, 200.f, 0.f});
        ui->realSkillsButton = button;
        // One object serves as both buttons, so these tests do not tell which of the two a helper
        // picked.
        ui->realEraUpgradesButton = button;
        show = engine::GameObject::Create("FbShow")->AddComponent<ZelvoPlayer>();
        show->SetTimelineDuration(1.f);
    }
    UIManager* ui = nullptr;
    engine::GameObject* button = nullptr;
    ZelvoPlayer* show = nullptr;
};

// The family aims only the clip named "Position", the same way however often it is called and
// whether or not the button is shown; the clip's end then reads the button's position.
TEST_F(FlowHelpers, SkillsHelperAimsThePositionClipAtTheRealButton) {
    auto& moved = AddZelvoClip<ZelvoClipPosition>(*show, 0.f, 1.f, "Position");
    // Same type and same time span as the clip above, so the name is all that sets the two apart.
    auto& other = AddZelvoClip<ZelvoClipPosition>(*show, 0.f, 1.f, "Drift");
    // Both ends are authored as zero; a different value read later must come from the target.
    Qd::Zelvo::Runtime::SetZelvoFromTo(moved.Position(), glm::vec3(0.f), glm::vec3(0.f));
    Qd::Zelvo::Runtime::SetZelvoFromTo(other.Position(), glm::vec3(0.f), glm::vec3(5.f));
    moved.Position().One()->SetVector3Type(ZelvoValueVector3Type::Position);  // as authored
    auto* helper = engine::GameObject::Create("Helper")->AddComponent<Vexa::Game::Helpers::SkillsAnimHelper>();
    helper->fbShow = show;

    // The button is inactive for the whole check, and its transform must still be accepted as the
    // target.
    button->SetActive(false);
    // The second call meets a clip that already points at the target and must leave it in the same
    // state.
    for (int call = 0; call < 2; ++call) {
        helper->SetTargetForPositionClip();
        EXPECT_EQ(moved.Position().One()->ValueType(), ZelvoValueType::Target);
        EXPECT_EQ(moved.Position().One()->TargetTransform(), button->transform());
    }
    EXPECT_EQ(other.Position().One()->ValueType(), ZelvoValueType::Fixed) << "another clip name is left as authored";

    // The timeline is not played: reading the end value is enough to resolve the target's
    // position.
    EXPECT_EQ(moved.Position().One()->GetValue(true), glm::vec3(100.f, 200.f, 0.f)) << "the end reads the button";
}

TEST_F(FlowHelpers, SkillHelperAimsOnlyAJumpClipOfTheJumpType) {
    auto* helper = engine::GameObject::Create("Helper")->AddComponent<Vexa::Game::Helpers::SkillAnimHelper>();
    helper->fb_Hide_PopUp = show;
    // The name matches but the type does not, which should give a logged message instead of a
    // wrong cast.
    auto& wrong = AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipScale>(*show, 0.f, 1.f, "Jump");
    (void)wrong;
    helper->JumpAnimationTargetEraBtn();
    // Stops the test when nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(log.lines.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The type name that ends the message is left open.
    EXPECT_EQ(log.lines.back().rfind("SkillAnimHelper: Jump clip is not of type ZelvoJumpToTarget! Actual type: ", 0),
              0u)
        << log.lines.back();

    // A second player is used because the first already holds a clip called "Jump" of the wrong
    // type.
    ZelvoPlayer* hide = engine::GameObject::Create("FbHide")->AddComponent<ZelvoPlayer>();
    hide->SetTimelineDuration(1.f);
    auto& jump = AddZelvoClip<Vexa::Core::CustomZelvoModules::ZelvoJumpToTarget>(*hide, 0.f, 1.f, "Jump");
    helper->fb_Hide_PopUp = hide;
    helper->JumpAnimationTargetEraBtn();
    EXPECT_EQ(jump.Position.One()->TargetTransform(), button->transform());
    EXPECT_EQ(jump.Position.One()->ValueType(), ZelvoValueType::Target);
    // The kind of vector matters as well as the target: it makes the clip read the target's
    // position.
    EXPECT_EQ(jump.Position.One()->Vector3Type(), ZelvoValueVector3Type::Position);
    EXPECT_TRUE(
        log.Contains("SkillAnimHelper: Successfully set Target Transform for Jump animation Position to ButtonSkills"));

    // With no prestige button in the manager, the helper reports it and returns.
    helper->JumpAnimationTargetPrestigeBtn();
    EXPECT_TRUE(log.Contains("SkillAnimHelper: realPrestigeButton is null in UIManager!"));
}

// The follower sits on the game camera's ray through the tracked element, at its distance; with
// no UI camera it never moves.
TEST_F(FlowHelpers, TargetFollowerStaysOnTheRayThroughTheTrackedElement) {
    auto* mainCamera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    auto* uiCamera = engine::GameObject::Create("UI Camera")->AddComponent<engine::Camera>();
    engine::GameObject* tracked = engine::GameObject::Create("Tracked");
    // Off the view axis in x and y, so a follower that merely copied the depth would fail.
    tracked->transform()->SetPosition({1.f, 2.f, 10.f});
    auto* follower = engine::GameObject::Create("Follower")->AddComponent<Vexa::Game::Helpers::UITargetFollower>();
    follower->trackedUIObject = tracked->transform();
    follower->mainCamera = mainCamera;
    // The game camera and the tracked element are set by now, so the missing UI camera is the one
    // thing holding the follower back.
    h.Step();
    EXPECT_EQ(follower->transform()->position(), glm::vec3(0.f)) << "no UI camera";

    follower->uiCamera = uiCamera;
    h.Step();
    const glm::vec3 at = follower->transform()->position();
    // The expected point is the tracked one scaled by 0.7: (1, 2, 10) becomes (0.7, 1.4, 7). The
    // distance of 7 is thus measured in depth along z; along the slanted ray it would be about
    // 7.17.
    EXPECT_NEAR(at.x, 0.7f, 1e-3f);
    EXPECT_NEAR(at.y, 1.4f, 1e-3f);
    EXPECT_NEAR(at.z, 7.f, 1e-3f);
}

// The label refreshes at most once per half second of real time, also while the game is paused.
TEST_F(FlowHelpers, RenderStatsLabelRefreshesTwiceASecondOfRealTime) {
    auto* label = Make<Vexa::Game::Debugger::ProfilerRenderStatsLabel>("RenderStats");
    auto* text = label->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    Wake(label);
    h.Step();
    EXPECT_EQ(text->text(), "Batches: 0  |  Tris: 0");
    // With scaled time stopped, only real time can bring on the next refresh.
    engine::Time::SetTimeScale(0.f);
    // A marker text the label would not write itself, so a refresh shows as its replacement.
    text->SetText("stale");
    h.StepSeconds(0.3f);
    EXPECT_EQ(text->text(), "stale");
    // The two waits add up to 0.6 s, past the half second, whereas 0.3 s alone was not.
    h.StepSeconds(0.3f);
    EXPECT_EQ(text->text(), "Batches: 0  |  Tris: 0");
    // The time scale is set through a static call, so it is put back before the test ends.
    engine::Time::SetTimeScale(1.f);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// The era before a timeline's first is the last era of the timeline before it.
TEST_F(FlowHelpers, PreviousEraCrossesIntoTheTimelineBefore) {
    DB_Timeline* first = DB_Timeline::NewEntity();
    DB_Timeline* second = DB_Timeline::NewEntity();
    // It takes index 2, so that a timeline at index 3 has an empty one before it.
    DB_Timeline::NewEntity();  // a third timeline without eras
    std::vector<DB_Era*> eras;
    // Rows are made in timeline order: eras 0 to 2 belong to the first timeline, 3 and 4 to the
    // second.
    for (DB_Timeline* t : {first, first, first, second, second}) {
        DB_Era* era = DB_Era::NewEntity();
        era->SetTimeline(t);
        eras.push_back(era);
    }
    const std::vector<DB_Era*> firstEras{eras[0], eras[1], eras[2]};
    const std::vector<DB_Era*> secondEras{eras[3], eras[4]};
    using Vexa::Game::Helpers::EraAnimHelper;
    struct Case {
        int timeline, era;
        const std::vector<DB_Era*>* list;
        DB_Era* previous;
    };
    const std::vector<DB_Era*> none;
    // Within a timeline the answer is the entry before in the given list, so {0, 2} gives eras[1].
    // At its first era the list is of no use and the timeline before is asked, so {1, 0} gives
    // eras[2]. With nothing before, the result is null.
    const Case cases[] = {
        {0, 0, &firstEras, nullptr},
        {0, 2, &firstEras, eras[1]},
        {1, 0, &secondEras, eras[2]},
        {1, 1, &secondEras, eras[3]},
        {3, 0, &none, nullptr} /* the timeline before has no eras */,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeline << "/" << c.era);
        EXPECT_EQ(EraAnimHelper::GetPreviousEraForDisplay(c.timeline, c.era, *c.list), c.previous);
    }
}

// Each weapon frame of an era change shows the recipe of the weapon whose damage stands beside it,
// the era's starting weapon: the first listed one, or the first recipe's when that row names none.
TEST_F(FlowHelpers, EraChangeFramesShowTheErasStartingWeapon) {
    Vexa::Core::Data::RegisterCoreCalculators();
    // The calculated current era keeps static state, which is reset so that an earlier test cannot
    // decide it.
    Vexa::Game::Components::Player::Progress::CalculatedCurrentEra::ResetStatics();
    engine::GameObject* frameTemplate = engine::GameObject::Create<engine::RectTransform>("Frame");
    frameTemplate->AddComponent<Vexa::Game::UI::Frames::UIFrameWeapon>();
    frameTemplate->SetActive(false);
    // The loader answers for one path and gives null for others. It holds a reference to a local
    // variable, so it has to be removed before this test returns.
    tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, [&](std::string_view path) -> void* {
        return path == "Test/Frame" ? frameTemplate : nullptr;
    });
    DB_AnvilWeaponRarity* rarity = DB_AnvilWeaponRarity::NewEntity();
    DB_AnvilWeaponRarity::_BasicFramePrefab()->SetPath(rarity->RowIndex(), "Test/Frame");
    DB_Timeline* timeline = DB_Timeline::NewEntity();
    DB_PlayerProgress::NewEntity([](DB_PlayerProgress* r) {
        r->Setname("Default");
        // The second era is current, so the first frame is expected to show era 0 and the other
        // two era 1.
        r->SetCurrentEraIndex(1);
    });
    struct EraRows {
        DB_Era* era;
        DB_WeaponList* firstListed;
        DB_Weapons* second;
    };
    std::vector<EraRows> eras;
    for (int i = 0; i < 2; ++i) {
        DB_Era* era = DB_Era::NewEntity([&](DB_Era* r) { r->SetTimeline(timeline); });
        DB_Weapons* first = DB_Weapons::NewEntity();
        DB_Weapons* second = DB_Weapons::NewEntity();
        // Both weapons get a recipe in the era, first and then second. The first recipe's weapon
        // is the fallback, and the second is the one the list will name, so the two rules give
        // different answers.
        for (DB_Weapons* weapon : {first, second})
            DB_Anvil::NewEntity(era, [&](DB_Anvil* r) {
                r->SetWeapon(weapon);
                r->SetRarity(rarity);
            });
        eras.push_back({era, DB_WeaponList::NewEntity(era), second});
    }
    engine::GameObject* change = engine::GameObject::Create<engine::RectTransform>("EraChange");
    // Kept inactive while the parents are assigned, because the frames are spawned when it becomes
    // active.
    change->SetActive(false);
    auto* helper = change->AddComponent<Vexa::Game::Helpers::WeaponAnimHelper>();
    helper->weapon1Parent = engine::GameObject::Create<engine::RectTransform>("W1", change->transform())->transform();
    helper->weapon2Parent = engine::GameObject::Create<engine::RectTransform>("W2", change->transform())->transform();
    helper->weapon3Parent = engine::GameObject::Create<engine::RectTransform>("W3", change->transform())->transform();

    // Follows frame to recipe to weapon and gives null at a gap, so an unfilled frame fails a
    // comparison instead of crashing.
    const auto shown = [](engine::GameObject* frame) -> DB_Weapons* {
        auto* weapon = frame ? frame->GetComponent<Vexa::Game::UI::Frames::UIFrameWeapon>() : nullptr;
        return weapon && weapon->Entity() ? weapon->Entity()->Weapon() : nullptr;
    };
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "a listed weapon" : "a first list row naming none");
        // The list rows must be changed before the object is activated, as the frames take their
        // weapon at that point.
        for (const EraRows& rows : eras) rows.firstListed->SetweaponData(listed ? rows.second : nullptr);
        change->SetActive(true);
        const std::pair<engine::GameObject*, DB_Era*> frames[] = {{helper->SpawnedWeapon1Frame(), eras[0].era},
                                                                  {helper->SpawnedWeapon2Frame(), eras[1].era},
                                                                  {helper->SpawnedWeapon3Frame(), eras[1].era}};
        for (const auto& [frame, era] : frames) {
            ASSERT_NE(frame, nullptr);
            DB_Weapons* starting = Vexa::Data::EraStartingWeapon(era);
            ASSERT_NE(starting, nullptr);
            EXPECT_EQ(shown(frame), starting);
        }
        // Pins the actual weapon. The loop above compares with the shared lookup, so it would
        // still pass if frame and lookup were wrong in the same way.
        EXPECT_EQ(shown(helper->SpawnedWeapon2Frame()),
                  listed ? eras[1].second : eras[1].era->Anvil().front()->Weapon());
        // Switched off so that the next round's activation spawns the frames again from the
        // changed rows.
        change->SetActive(false);
    }
    // Removes the loader while the variable it refers to is still alive.
    tabledb::AssetField::SetLoader(tabledb::AssetKind::Prefab, nullptr);
}

}  // namespace
}  // namespace ui_test
