// Every template the shipped content registers, copied the way the game copies it: the copy
// holds the same objects and components, and every component on Cloneable the same scene values
// as its template (references into the template read as the copy's own parts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/GameContent.h"
#include "platform/engine/App.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/engine/testing/CopyCheck.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "ui/framework/UISlider.h"

namespace {

class TemplateCopy : public ::testing::Test {
protected:
    TemplateCopy() {
        engine::Application::SetIsPlaying(true);
        content::InstallGameContent(content::DefaultContentDir());
        engine::App::RunPendingStartupHooks();
    }
    ~TemplateCopy() override { engine::Application::SetIsPlaying(false); }

    engine::testing::Harness h;
};

TEST_F(TemplateCopy, EveryRegisteredTemplateCopiesEveryValue) {
    const std::vector<engine::GameObject*> templates = engine::Resources::LoadAll<engine::GameObject>("");
    ASSERT_GT(templates.size(), 50u);
    // Copied under an inactive holder, as a pool keeps its copies: nothing of them wakes.
    engine::GameObject* holder = engine::GameObject::Create("Copies");
    holder->SetActive(false);
    std::vector<std::string> differences;
    for (engine::GameObject* original : templates) {
        ASSERT_NE(original, nullptr);
        engine::GameObject* copy = engine::Instantiate(original, holder->transform());
        ASSERT_NE(copy, nullptr) << original->name();
        // A hand-written Clone cannot be compared and a component without one is left out of the
        // copy: both are differences here, as is any value the copy does not hold.
        for (const std::string& d : engine::testing::CopyDifferences(original, copy)) differences.push_back(d);
        engine::DestroyImmediate(copy);
    }
    std::string all;
    for (const std::string& d : differences) all += d + "\n";
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences:\n" << all;
}

// The water jets' slider templates: a copy keeps its slider with the template's range and value,
// and Instantiate leaves nothing out.
TEST_F(TemplateCopy, WaterJetSlidersKeepTheirSlider) {
    using Vexa::UI::Core::Components::UISlider;
    engine::GameObject* holder = engine::GameObject::Create("Copies");
    holder->SetActive(false);
    for (const char* path : {"Prefabs/WaterJets/slider_hose", "Prefabs/WaterJets/slider_pressure_jet",
                             "Prefabs/WaterJets/slider_turbo_jet"}) {
        SCOPED_TRACE(path);
        engine::GameObject* original = engine::Resources::Load<engine::GameObject>(path);
        ASSERT_NE(original, nullptr);
        const auto* slider = original->GetComponentInChildren<UISlider>(true);
        ASSERT_NE(slider, nullptr);
        engine::testing::LogCapture log;
        engine::GameObject* copy = engine::Instantiate(original, holder->transform());
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(log.Contains("has no Clone"));
        const auto* copied = copy->GetComponentInChildren<UISlider>(true);
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, slider);
        EXPECT_EQ(copied->minValue(), slider->minValue());
        EXPECT_EQ(copied->maxValue(), slider->maxValue());
        EXPECT_EQ(copied->value(), slider->value());
        EXPECT_EQ(copied->direction(), slider->direction());
        // The fill and the scene references point into the copy.
        if (slider->fillRect()) {
            ASSERT_NE(copied->fillRect(), nullptr);
            EXPECT_NE(copied->fillRect(), slider->fillRect());
        }
        EXPECT_TRUE(engine::testing::CopyDifferences(original, copy).empty());
        engine::DestroyImmediate(copy);
    }
}

}  // namespace
