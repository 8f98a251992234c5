// The inventory fixture with a screen: a ladder A -> B -> C -> D whose rungs draw framed icons, a
// top-layer canvas, a slot bar of a chosen number of widgets (widget i at x = 100 i, y = -800),
// the merge manager, the anvil and the craft queue (centre at the origin, anvil button below it).
// The merge icon animator is added only by the tests that want it. Logs are recorded.
#pragma once
#include <string>
#include <vector>

#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "platform/tabledb/Fields.h"
#include "ui/framework/UIManager.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/WeaponIconAnimator.h"
#include "game/inventory/WeaponOperationManager.h"
#include "game/inventory/WeaponSlotManager.h"
#include "game/inventory/WeaponSlotUI.h"
#include "game/inventory/tests/InventoryFixture.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/testing/LogCapture.h"

// Builds the whole scene in its constructor, so derived fixtures can subscribe to events and fill
// rows straight away. Members are protected because the test classes derive from it.
class SlotBarFixture : public InventoryFixture {
protected:
    using MergeManager = Vexa::Game::Managers::MergeManager;
    using WeaponOperationManager = Vexa::Game::Managers::WeaponOperationManager;
    using WeaponIconAnimator = Vexa::Game::Managers::WeaponIconAnimator;
    using WeaponSlotManager = Vexa::Game::Managers::WeaponSlotManager;
    using WeaponSlotUI = Vexa::Game::UI::Components::WeaponSlots::WeaponSlotUI;
    using AnvilManager = Vexa::Game::Components::Anvil::AnvilManager;

    // The order matters: the frame and the ladder come before anything that draws icons, and the
    // queue comes before the animator, which borrows the queue's centre.
    explicit SlotBarFixture(int widgets = 5) {
        frame = engine::GameObject::Create<engine::RectTransform>("Frame");
        // The shared pointer is built with an empty owner, so it points at the frame without
        // owning it. Dropping the registration therefore does not delete the object.
        engine::Resources::Register<engine::GameObject>(
            "Test/Frame", std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, frame));
        rarity = DB_AnvilWeaponRarity::NewEntity();
        // The prefab path is stored per rarity row, which is why the row must exist first. It has
        // to match the name registered above, or the icons would find no frame.
        DB_AnvilWeaponRarity::_BasicFramePrefab()->SetPath(rarity->RowIndex(), "Test/Frame");
        // All four rungs share one rarity and so draw the same frame.
        for (const char* w : {"A", "B", "C", "D"}) Rung(w, 3)->SetRarity(rarity);

        // Flying icons are parented to this canvas, so tests can count its children to see how
        // many are on the way.
        canvas = engine::GameObject::Create<engine::RectTransform>("TopLayer")->transform();
        engine::GameObject::Create("UIManager")->AddComponent<Vexa::Game::Managers::UIManager>()->topLayerCanvas =
            canvas;
        anvil = engine::GameObject::Create("AnvilManager")->AddComponent<AnvilManager>();
        merge = engine::GameObject::Create("MergeManager")->AddComponent<MergeManager>();
        // Tests fill the rows by hand without matching crafted amounts. With validation on, a
        // level event could rewrite those rows before the test looks at them.
        merge->validateAndFixInventoryOnLevelEvents = false;

        engine::GameObject* barObject = engine::GameObject::Create<engine::RectTransform>("Bar");
        bar = barObject->AddComponent<WeaponSlotManager>();
        // The damage text is a child of the bar and is assigned before any widget is added or
        // refreshed.
        bar->currentWeaponDamageText =
            engine::GameObject::Create<engine::RectTransform>("Damage", barObject->transform())
                ->AddComponent<engine::Text>();
        for (int i = 0; i < widgets; ++i) {
            engine::GameObject* slot =
                engine::GameObject::Create<engine::RectTransform>("Slot " + std::to_string(i), barObject->transform());
            // Widgets get distinct positions, so icons moving from one slot to another have a real
            // distance to cover.
            slot->transform()->SetPosition({100.f * static_cast<float>(i), -800.f, 0.f});
            WeaponSlotUI* widget = slot->AddComponent<WeaponSlotUI>();
            // Icons live under this holder rather than directly under the slot, and the tests look
            // for them there.
            widget->imgParent =
                engine::GameObject::Create<engine::RectTransform>("Img", slot->transform())->transform();
            // Widgets are appended in creation order, so the widget index equals the inventory
            // slot it shows.
            bar->weaponSlots.emplace_back(widget);
        }

        queue = engine::GameObject::Create("WeaponOperationManager")->AddComponent<WeaponOperationManager>();
        // The centre is left where it is created, while the button is moved down, which keeps the
        // two points of a craft's flight apart.
        queue->centerOfScreen = engine::GameObject::Create<engine::RectTransform>("Centre")->transform();
        engine::Transform* button = engine::GameObject::Create<engine::RectTransform>("Anvil")->transform();
        button->SetPosition({0.f, -500.f, 0.f});
        queue->anvilButton = button;
    }
    // Call this at most once per test, before the action under test. Without it the animator
    // pointer stays null and merges change the rows with no animation.
    WeaponIconAnimator* AddAnimator() {
        animator = engine::GameObject::Create("WeaponIconAnimator")->AddComponent<WeaponIconAnimator>();
        animator->centerOfScreen = queue->centerOfScreen;
        return animator;
    }

    WeaponSlotUI* Widget(int i) { return bar->GetSlotByIndex(i); }
    // The icon object a widget holds (its holder's first child), or none.
    engine::GameObject* IconIn(int i) {
        // The child count is tested first because an empty slot has no child to ask for.
        engine::Transform* holder = Widget(i)->ImgParent();
        return holder->childCount() > 0 ? holder->GetChild(0)->gameObject() : nullptr;
    }

    // Recorded lines that contain the text, in order.
    std::vector<std::string> LogsWith(const std::string& part) const {
        // Returns copies, so a result stays valid after the log is cleared.
        std::vector<std::string> found;
        for (const std::string& line : log.lines)
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }

    engine::GameObject* frame = nullptr;
    DB_AnvilWeaponRarity* rarity = nullptr;
    engine::Transform* canvas = nullptr;
    AnvilManager* anvil = nullptr;
    MergeManager* merge = nullptr;
    WeaponSlotManager* bar = nullptr;
    WeaponOperationManager* queue = nullptr;
    WeaponIconAnimator* animator = nullptr;
    // As a member, the log exists before the constructor body runs, so the scene setup can already
    // be recorded; the base fixture's own setup comes earlier. Being declared last, it is also the
    // first member destroyed.
    engine::testing::LogCapture log;
};
