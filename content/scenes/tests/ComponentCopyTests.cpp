// Every element kind the booted game holds, in its scenes and in its registered templates, can be
// copied: a copy of one is the same kind with the same scene values. A screen, a pop-up, a page
// and a page's panels are one per game and are never copied. Every kind a template holds can be
// copied, whatever it is, and every other kind found that copies keeps its values.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "content/scenes/GameContent.h"
#include "game/boot/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/testing/Harness.h"
#include "ui/framework/UIElement.h"

namespace content {
namespace {

using Vexa::Game::Managers::GameManager;

// Screens, pop-ups and pages (with the panels of a page) by the names the game gives them.
bool OnePerGame(const std::string& typeName) {
    const std::string_view name = std::string_view(typeName).substr(typeName.rfind("::") + 2);
    for (std::string_view prefix : {"UIScreen", "UIPopUp", "UIPopup", "UIPage"})
        if (name.starts_with(prefix)) return true;
    return typeName.find("::Pages::") != std::string::npos;
}

TEST(ComponentCopy, EveryElementKindOfTheGameAndEveryKindOfItsTemplatesCopiesItsValues) {
    engine::testing::Harness h;
    engine::Application::SetIsPlaying(true);
    InstallGameContent(VEXA_CONTENT_DIR);
    engine::SceneManager::LoadScene(SceneBoot, false);
    ASSERT_TRUE(h.StepUntil(
        [] {
            const GameManager* game = GameManager::TryGetInstance();
            return game != nullptr && game->InitState == GameManager::eInitState::Initialized;
        },
        3000));

    // One sample of each kind, and where it was found.
    std::map<std::type_index, std::pair<const engine::Component*, bool>> kinds;  // bool: on a template
    for (const engine::Component* c : engine::SceneManager::FindObjectsByType<engine::Component>(true))
        kinds.try_emplace(typeid(*c), c, false);
    for (const engine::GameObject* t : engine::Resources::LoadAll<engine::GameObject>(""))
        for (const engine::Component* c : t->GetComponentsInChildren<engine::Component>(true))
            kinds.insert_or_assign(typeid(*c), std::make_pair(c, true));

    int elements = 0;
    std::vector<std::string> faults;
    for (const auto& [type, found] : kinds) {
        const auto [sample, onTemplate] = found;
        const std::string name = engine::DemangledTypeName(typeid(*sample));
        const bool element = dynamic_cast<const Vexa::UI::Core::Components::Element::UIElement*>(sample) != nullptr;
        const std::unique_ptr<engine::Component> copy = sample->Clone();
        // Any other kind found is held to its values when it copies at all.
        const bool mustCopy = onTemplate || (element && !OnePerGame(name));
        if (!copy) {
            if (mustCopy) faults.push_back(name + ": not copied");
            continue;
        }
        elements += element && mustCopy ? 1 : 0;
        if (std::type_index(typeid(*copy)) != type)
            faults.push_back(name + ": copied as " + engine::DemangledTypeName(typeid(*copy)));
        else if (sample->SameSceneValues(*copy) != std::optional<bool>(true))
            faults.push_back(name + ": the copy's values differ");
    }
    EXPECT_GT(elements, 20) << "the walk found too few element kinds";
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " kinds:\n" << all;
    engine::Application::SetIsPlaying(false);
}

}  // namespace
}  // namespace content
