// Every shipped screen and popup, shown on its own in the booted game: no two of its visible
// texts or buttons cover each other (a button's own label and parts excepted). The main screen is
// checked on every page, on the first level and from the second era on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/core/DB_PlayerProgress.h"
#include "game/testing/ShippedGame.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/LogCapture.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/widgets/UIPagination.h"

namespace {

using Vexa::Game::UI::Screens::Main::UIScreenMain;
using Vexa::UI::Core::Components::Button::UIButton;
using Vexa::UI::Core::Components::Element::UIElement;

struct Placed {
    engine::Transform* t;
    glm::vec2 low, high;
};

std::string PathOf(engine::Transform* t, engine::Transform* root) {
    std::string p;
    for (; t != nullptr && t != root->parent(); t = t->parent()) p = "/" + t->gameObject()->name() + p;
    return p;
}

// The visible texts and buttons under root.
std::vector<Placed> VisibleParts(engine::Transform* root) {
    std::vector<Placed> parts;
    const auto add = [&parts](engine::Transform* t) {
        const auto corners = static_cast<engine::RectTransform*>(t)->GetWorldCorners();
        glm::vec2 low(corners[0]), high(corners[2]);
        // What a mask above it clips away is not seen.
        for (engine::Transform* up = t->parent(); up != nullptr; up = up->parent()) {
            if (up->gameObject()->GetComponent<engine::RectMask2D>() == nullptr) continue;
            const auto mask = static_cast<engine::RectTransform*>(up)->GetWorldCorners();
            low = glm::max(low, glm::vec2(mask[0]));
            high = glm::min(high, glm::vec2(mask[2]));
        }
        if (high.x - low.x < 1.f || high.y - low.y < 1.f) return;
        parts.push_back({t, low, high});
    };
    for (engine::Text* text : root->gameObject()->GetComponentsInChildren<engine::Text>(false))
        if (text->isActiveAndEnabled() && !text->text().empty()) add(text->transform());
    for (UIButton* button : root->gameObject()->GetComponentsInChildren<UIButton>(false))
        if (button->isActiveAndEnabled() && button->IsVisible()) add(button->transform());
    return parts;
}

// The chain from root down to t.
std::vector<engine::Transform*> Chain(engine::Transform* t) {
    std::vector<engine::Transform*> chain;
    for (; t != nullptr; t = t->parent()) chain.insert(chain.begin(), t);
    return chain;
}

// Whether a is drawn after b (later in the hierarchy at their first difference).
bool DrawnAfter(engine::Transform* a, engine::Transform* b) {
    const auto ca = Chain(a), cb = Chain(b);
    for (std::size_t i = 0; i < ca.size() && i < cb.size(); ++i)
        if (ca[i] != cb[i]) return ca[i]->GetSiblingIndex() > cb[i]->GetSiblingIndex();
    return ca.size() > cb.size();
}

// Whether b lies hidden under a cover that holds a: a dim picture drawn after b over all of it
// (a lock panel over what it locks).
bool UnderCoverOf(const Placed& a, const Placed& b, engine::Transform* root) {
    for (engine::Transform* up = a.t; up != nullptr && up != root; up = up->parent()) {
        const auto* image = up->gameObject()->GetComponent<engine::Image>();
        if (image == nullptr || !image->isActiveAndEnabled() || image->color().a < 0.5f || b.t->IsChildOf(up)) continue;
        const auto corners = static_cast<engine::RectTransform*>(up)->GetWorldCorners();
        const glm::vec2 low(corners[0]), high(corners[2]);
        const bool holds = low.x <= b.low.x + 0.5f && low.y <= b.low.y + 0.5f && high.x >= b.high.x - 0.5f &&
                           high.y >= b.high.y - 0.5f;
        if (holds && DrawnAfter(up, b.t)) return true;
    }
    return false;
}

// "A covers B" for every overlapping pair, where neither lies inside the other.
std::vector<std::string> Overlaps(engine::Transform* root) {
    const std::vector<Placed> parts = VisibleParts(root);
    std::vector<std::string> found;
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            const Placed& a = parts[i];
            const Placed& b = parts[j];
            if (a.t == b.t || a.t->IsChildOf(b.t) || b.t->IsChildOf(a.t)) continue;
            // Two parts of one button (its label, its icon texts) belong together.
            const UIButton* ownerA = a.t->gameObject()->GetComponentInParent<UIButton>();
            const UIButton* ownerB = b.t->gameObject()->GetComponentInParent<UIButton>();
            if (ownerA != nullptr && ownerA == ownerB) continue;
            if (UnderCoverOf(a, b, root) || UnderCoverOf(b, a, root)) continue;
            const float overlapX = std::min(a.high.x, b.high.x) - std::max(a.low.x, b.low.x);
            const float overlapY = std::min(a.high.y, b.high.y) - std::max(a.low.y, b.low.y);
            if (overlapX > 0.5f && overlapY > 0.5f) found.push_back(PathOf(a.t, root) + " covers " + PathOf(b.t, root));
        }
    return found;
}

class ScreenOverlap : public ::testing::Test {
protected:
    ScreenOverlap() {
        Vexa::Testing::InstallShippedGame();
        booted = Vexa::Testing::BootShippedGame(h);
    }
    ~ScreenOverlap() override { engine::Application::SetIsPlaying(false); }

    // Shows the element alone (every other screen and popup hidden), checks it, hides it again.
    void CheckAlone(UIElement* element, const std::string& what) {
        for (UIElement* other : roots)
            if (other != element && other->IsVisible()) other->Hide(false);
        if (!element->IsVisible()) element->Show(false);
        h.StepSeconds(0.5f);
        for (const std::string& overlap : Overlaps(element->transform())) ADD_FAILURE() << what << ": " << overlap;
        ++checked;
    }

    // The screens and popups: the elements placed straight under the UI canvas.
    void FindRoots() {
        engine::Transform* canvas = UIScreenMain::Instance()->transform()->parent();
        for (int i = 0; i < canvas->childCount(); ++i)
            if (auto* element = canvas->GetChild(i)->gameObject()->GetComponent<UIElement>()) roots.push_back(element);
    }

    void CheckEverything(const std::string& stage) {
        UIScreenMain* main = UIScreenMain::Instance();
        auto* pagination = main->paginationSystem.get();
        ASSERT_NE(pagination, nullptr);
        for (UIElement* other : roots)
            if (other != main && other->IsVisible()) other->Hide(false);
        if (!main->IsVisible()) main->Show(false);
        h.StepSeconds(0.5f);
        for (int page = 0; page < static_cast<int>(pagination->pages.size()); ++page) {
            pagination->ChangePage(page);
            h.StepSeconds(1.f);
            CheckAlone(main, stage + " main screen, page " + std::to_string(page));
        }
        pagination->ChangePage(0);
        for (UIElement* element : roots)
            if (element != main) CheckAlone(element, stage + " " + element->gameObject()->name());
        for (UIElement* element : roots)
            if (element->IsVisible()) element->Hide(false);
        main->Show(false);
        h.Step(3);
    }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
    bool booted = false;
    std::vector<UIElement*> roots;
    int checked = 0;
};

TEST_F(ScreenOverlap, NoTwoVisibleTextsOrButtonsOfAnyScreenCoverEachOther) {
    ASSERT_TRUE(booted) << "never reached the main menu";
    FindRoots();
    ASSERT_GT(roots.size(), 10u);
    CheckEverything("first level:");

    // From the second era the Energy and Prestige bars and the prestige widgets show too.
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    progress->SetCurrentEraIndex(1);
    progress->SetActualLevelIndex(12);
    UIScreenMain::Instance()->Hide(false);
    h.Step(2);
    CheckEverything("second era:");
    EXPECT_GT(checked, static_cast<int>(roots.size()) * 2);
}

}  // namespace
