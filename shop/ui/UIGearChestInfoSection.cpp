/*
 * Fills one section of the chance popup: title and chance first, then one entry per listed piece.
 * Entry objects and the gear frames inside them are instantiated on first need and kept for later
 * calls, so a shorter section blanks the surplus entries instead of destroying them. Passing null
 * to either Setup is the same as Clear, which hides the object. The layout is rebuilt last, once
 * the entries have been switched on or off.
 */
#include "shop/ui/UIGearChestInfoSection.h"

#include <algorithm>

#include "data/core/DB_Currency.h"
#include "platform/canvas/LayoutRebuilder.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "game/meta/gear/GearRules.h"
#include "shop/ShopIconCache.h"
#include "ui/pages/gear/UIGearItemFrame.h"

namespace Vexa::Game::UI::Popups::GearChest {

using ::Vexa::Game::Components::Gear::GearChestDropTableBuilder;
using Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame;

namespace {

void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

// A null transform, or one that is not a RectTransform, fails the cast and is skipped.
void RebuildNow(engine::Transform* transform) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace

// The frame is built at its template size; it sits centred in its root, scaled to fill it.
UIGearItemFrame* UIGearChestInfoEntry::EnsureFrame() {
    engine::RectTransform* root = itemFrameRoot.get();
    // A frame that already exists is reused, but it is still placed and scaled again below, so a
    // root that has changed size is picked up.
    if (!spawnedItemFrame) {
        if (root == nullptr || itemFramePrefab.empty()) return nullptr;
        engine::GameObject* object = engine::Instantiate(itemFramePrefab, root);
        if (object == nullptr) return nullptr;
        object->SetName("ItemFrame");
        spawnedItemFrame = object->GetComponent<UIGearItemFrame>();
    }
    UIGearItemFrame* frame = spawnedItemFrame.get();
    auto* rect = frame != nullptr ? dynamic_cast<engine::RectTransform*>(frame->transform()) : nullptr;
    if (rect != nullptr && root != nullptr) {
        const glm::vec2 size = rect->sizeDelta();
        // The shorter side decides the scale, so a square frame stays inside an oblong root: a
        // root of 140 by 180 and a frame 200 wide give 140 / 200 = 0.7.
        const float side = std::min(root->rect().width, root->rect().height);
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({0.f, 0.f});
        // A zero width would divide by zero, and a root with no size yet would shrink the frame to
        // nothing, so the scale is left alone in both cases.
        if (size.x > 0.f && side > 0.f) rect->SetLocalScale(glm::vec3(side / size.x));
    }
    return frame;
}

void UIGearChestInfoEntry::Setup(const ::Vexa::Game::Components::Gear::GearChestDropChanceEntry* entry) {
    if (entry == nullptr) return Clear();
    gameObject()->SetActive(true);
    Put(txtPercent, GearChestDropTableBuilder::FormatPercent(entry->ProbabilityPercent));
    UIGearItemFrame* frame = EnsureFrame();
    if (frame == nullptr) return;
    engine::GameObject* lock = lockImage.get();
    // Gear stones are tested first and have no unlock state, so their lock is switched off and the
    // Gear pointer is not read.
    if (entry->IsGearStone) {
        if (lock) lock->SetActive(false);
        frame->SetupStaticIconDisplay(
            ::Vexa::Game::Components::Shop::ShopIconCache::GetCurrencyIcon(DB_Currency::E_GearStone()),
            eGearRarity::Base, std::to_string(entry->GearStoneAmount), true);
    } else if (entry->Gear != nullptr) {
        frame->SetupMergeDisplay(entry->Gear, entry->Rarity, true, false);
        if (lock) lock->SetActive(!::Vexa::Game::Components::Gear::GearSetUnlockConfig::IsGearUnlocked(entry->Gear));
    } else {
        frame->SetupEmpty();
        if (lock) lock->SetActive(false);
    }
}

void UIGearChestInfoEntry::Clear() {
    Put(txtPercent, "");
    // Reads the stored frame rather than calling EnsureFrame, so clearing an unused entry does not
    // instantiate one.
    if (UIGearItemFrame* frame = spawnedItemFrame.get()) frame->SetupEmpty();
    if (engine::GameObject* lock = lockImage.get()) lock->SetActive(false);
    gameObject()->SetActive(false);
}

void UIGearChestInfoSection::Setup(const ::Vexa::Game::Components::Gear::GearChestDropChanceSection* section) {
    if (section == nullptr) return Clear();
    gameObject()->SetActive(true);
    Put(txtTitle, "<color=" + section->TitleColorHex + ">" + section->Title + "</color>");
    Put(txtProbability, GearChestDropTableBuilder::FormatPercent(section->SectionProbabilityPercent));
    if (engine::RectTransform* root = itemsContainer.get(); root != nullptr && !entryPrefab.empty())
        while (spawnedEntries.size() < section->Entries.size()) {
            // The pool grows to the largest section seen: with 3 entries held and 5 needed, two
            // are made; a later section of 2 keeps all five and clears the last three.
            engine::GameObject* object = engine::Instantiate(entryPrefab, root);
            auto* entry = object != nullptr ? object->GetComponent<UIGearChestInfoEntry>() : nullptr;
            // Without this break a failed instantiation would leave the size unchanged and the
            // loop would never end.
            if (entry == nullptr) break;
            object->SetName("Entry" + std::to_string(spawnedEntries.size() + 1));
            spawnedEntries.emplace_back(entry);
        }
    for (std::size_t i = 0; i < spawnedEntries.size(); ++i)
        if (UIGearChestInfoEntry* entry = spawnedEntries[i].get()) {
            if (i < section->Entries.size()) entry->Setup(&section->Entries[i]);
            else entry->Clear();
        }
    // The container goes first so that the section's own rebuild works from its new size.
    RebuildNow(itemsContainer.get());
    RebuildNow(transform());
}

void UIGearChestInfoSection::Clear() {
    for (const auto& ref : spawnedEntries)
        if (UIGearChestInfoEntry* entry = ref.get()) entry->Clear();
    gameObject()->SetActive(false);
}

}  // namespace Vexa::Game::UI::Popups::GearChest
