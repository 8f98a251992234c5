#include "ui/flow/tutorial/TutorialStepGoal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/FontMetrics.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Time.h"
#include "platform/engine/TreeChanges.h"
#include "platform/tabledb/Database.h"

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/weapons/EraTracks.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/MergeManager.h"
#include "game/track/GateController.h"
#include "game/track/WaterJetSelectorArea.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/GraphicRaycaster.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/GameObject.h"
#include "ui/flow/screens/UIScreenGame.h"
#include "ui/flow/hud/ScreenParts.h"
#include "ui/flow/hud/TextInk.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "data/world/DB_LevelPrefab.h"
#include "ui/flow/tutorial/TutorialCondition_UI.h"
#include "ui/flow/tutorial/TutorialManager.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI::Tutorial {

using Core::Managers::EventManager;
namespace Track = ::Vexa::Game::Components;  // not the screens' own Components

namespace {

engine::Transform* FindByName(engine::Transform* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    if (root->gameObject()->name() == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (engine::Transform* found = FindByName(root->GetChild(i), name)) return found;
    return nullptr;
}

// The steps live now, in the order they were built; one whose object was freed without a disable
// may still be listed, as absent.
std::vector<engine::Ref<TutorialStepGoal>>& LiveNow() {
    static std::vector<engine::Ref<TutorialStepGoal>> live;
    return live;
}
// The same with the absent ones taken out.
std::vector<engine::Ref<TutorialStepGoal>>& Live() {
    std::vector<engine::Ref<TutorialStepGoal>>& live = LiveNow();
    std::erase_if(live, [](const engine::Ref<TutorialStepGoal>& goal) { return !goal; });
    return live;
}
int& BuiltCount() {
    static int count = 0;
    return count;
}

using Area = Vexa::Game::UI::ScreenBox;

Area ScreenArea(const std::array<glm::vec3, 4>& corners) {
    Area a{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec3& corner : corners) {
        const glm::vec2 p = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corner);
        a.low = glm::min(a.low, p);
        a.high = glm::max(a.high, p);
    }
    return a;
}

// The screen area a text's letters cover, set in its rect (whose screen area is box) as it is drawn.
Area InkArea(const engine::Text& text, const Area& box) {
    const auto* rect = static_cast<const engine::RectTransform*>(text.transform());
    const float perUnit = rect->rect().width > 0 ? (box.high.x - box.low.x) / rect->rect().width : 1.f;
    return Vexa::Game::UI::TextInk(text, box, perUnit);
}

// Whether nothing on t or above it moved, changed its rect, its looks or its tree since the
// change epoch at (see Transform::changedAt): where it stands and how it is seen are as then.
bool StandsSince(const engine::Transform* t, std::uint64_t at) {
    for (; t != nullptr; t = t->parent())
        if (t->changedHereAt() > at || t->treeChangedAt() > at) return false;
    return true;
}

// The root canvas an object stands on.
const engine::Canvas* RootCanvasOf(const engine::GameObject* go) {
    const auto* canvas = go->GetComponentInParent<engine::Canvas>();
    return canvas != nullptr ? canvas->rootCanvas() : nullptr;
}

// The letters and the buttons seen now on the screens' canvases, other than the tutorial's own.
struct Seen {
    std::vector<Area> letters, buttons;
    std::uint64_t lettersRead = 0;  // changes whenever the letters were gathered again
    std::uint64_t buttonsRead = 0;  // changes whenever the buttons seen may have
};
// Valid until the next call. The letters are gathered again only once the screens' parts were
// read again or another canvas is left out (and read as changed only when they differ); the
// buttons' visibility is asked each time, their areas taken again once the parts were read again
// or other buttons are visible.
// Not again: asked just before for the same canvas, with nothing changed since but the tutorial's
// own canvas, the answer stands.
const Seen& TextsSeen(const engine::Canvas* own, bool again = true) {
    struct Kept {
        bool valid = false;
        std::uint64_t generation = 0;
        const engine::Canvas* own = nullptr;
        std::vector<std::size_t> buttons;               // the parts with a button shown, by place
        std::vector<std::size_t> visible, seenVisible;  // of those, the ones visible now and when last taken
        std::vector<Area> letters;                      // areas as gathered again
        Seen seen;
    };
    static Kept kept;
    if (!again && kept.valid && kept.own == own) return kept.seen;
    const std::vector<Vexa::Game::UI::ScreenPart>& parts = Vexa::Game::UI::ScreenParts();
    const std::uint64_t generation = Vexa::Game::UI::ScreenPartsGeneration();
    bool gathered = false;
    if (!kept.valid || kept.generation != generation || kept.own != own) {
        const bool sameCanvas = kept.valid && kept.own == own;
        kept.valid = true;
        kept.generation = generation;
        kept.own = own;
        gathered = true;
        kept.letters.clear();
        kept.buttons.clear();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Vexa::Game::UI::ScreenPart& part = parts[i];
            if (part.canvas == own) continue;
            const bool shown = part.alpha > 0.05f;
            if (part.text != nullptr && part.text->color().a > 0.05f && shown) kept.letters.push_back(part.Ink());
            if (part.button != nullptr && shown) kept.buttons.push_back(i);
        }
        if (!sameCanvas || kept.letters != kept.seen.letters) {
            kept.seen.letters.swap(kept.letters);
            ++kept.seen.lettersRead;
        }
    }
    kept.visible.clear();
    for (const std::size_t i : kept.buttons)
        if (parts[i].button->IsVisible()) kept.visible.push_back(i);
    // A part's area stands while the parts are not read again (see ScreenParts).
    if (gathered || kept.visible != kept.seenVisible) {
        kept.seenVisible.swap(kept.visible);
        kept.letters.clear();
        for (const std::size_t i : kept.seenVisible) kept.letters.push_back(parts[i].Area());
        if (kept.letters != kept.seen.buttons) {
            kept.seen.buttons.swap(kept.letters);
            ++kept.seen.buttonsRead;
        }
    }
    return kept.seen;
}

// The layout of the level being played, looked up again once the level or the era changes (the
// era is read once a frame; an era's layouts are content).
const DB_LevelPrefab* LayoutPlayed() {
    struct Kept {
        int frame = -1;
        const DB_PlayerProgress* progress = nullptr;
        int level = 0;
        const DB_Era* era = nullptr;
        const DB_LevelPrefab* layout = nullptr;
    };
    static Kept kept;
    static const bool registered = [] {
        engine::App::AddResetHook([] { kept = Kept{}; });
        return true;
    }();
    (void)registered;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    const int level = progress != nullptr ? progress->CurrentLevelIndex() : 0;
    const int frame = engine::Time::frameCount();
    if (kept.frame == frame && kept.progress == progress && kept.level == level) return kept.layout;
    const DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    if (kept.frame < 0 || kept.progress != progress || kept.level != level || kept.era != era)
        kept = Kept{frame, progress, level, era, TutorialManager::GetCurrentLevelPrefab()};
    kept.frame = frame;
    return kept.layout;
}

DB_EventBus* BusKey(TutorialStepGoal::eGoal goal) {
    switch (goal) {
        case TutorialStepGoal::eGoal::StatUpgrade: return DB_EventBus::E_OnIncrementalStatLevelUp();
        case TutorialStepGoal::eGoal::LevelFinished: return DB_EventBus::E_OnLevelFinish();
        default: return nullptr;
    }
}

}  // namespace

bool TutorialStepGoal::IsShowing() const { return step && step->fbShow && step->fbShow->IsPlayingRequested(); }

void TutorialStepGoal::Reach() {
    if (!IsShowing()) return;
    step->fbShow->CompletePlaying();
}

engine::RectTransform* TutorialStepGoal::Target() {
    if (!target && !targetName.empty())
        if (auto* main = Screens::Main::UIScreenMain::Instance())
            target = dynamic_cast<engine::RectTransform*>(FindByName(main->transform(), targetName));
    return target.get();
}

bool TutorialStepGoal::Wanted() {
    const int frame = engine::Time::frameCount();
    if (wantedFrame != frame) {
        wantedFrame = frame;
        wanted = IsShowing() && InFront();
    }
    return wanted;
}

bool TutorialStepGoal::HintSeen() const { return hint && hint->activeInHierarchy(); }

std::pair<int, int> TutorialStepGoal::Rank() const { return RankIn(LayoutPlayed()); }

std::pair<int, int> TutorialStepGoal::RankIn(const DB_LevelPrefab* level) const {
    // The lesson of the level being played comes before one shown again from an earlier level.
    const TutorialCondition_UI* of = step.get();
    const std::uint64_t rows = tabledb::Database::IndexChanges();
    const tabledb::RowId stepLayout = of != nullptr ? of->levelPrefab.EntityId() : tabledb::RowId{};
    if (!rankKnown || rankRows != rows || rankLayout != level || rankStep != of || rankStepLayout != stepLayout) {
        rankKnown = true;
        rankRows = rows;
        rankLayout = level;
        rankStep = of;
        rankStepLayout = stepLayout;
        ofThisLevel = of != nullptr && level != nullptr && of->levelPrefab.Entity() == level;
    }
    return {ofThisLevel ? 0 : 1, order};
}

void TutorialStepGoal::OnEnable() {
    if (order == 0) order = ++BuiltCount();
    auto& steps = Live();
    steps.insert(std::upper_bound(steps.begin(), steps.end(), this,
                                  [](const TutorialStepGoal* a, const engine::Ref<TutorialStepGoal>& b) {
                                      return a->order < b->order;
                                  }),
                 engine::Ref<TutorialStepGoal>(this));
    // The gate and water-jet events are static and outlive a reset of the game: reach the goal
    // through a reference that reads absent once this component is gone.
    engine::Ref<TutorialStepGoal> self(this);
    const auto reach = [self] {
        if (TutorialStepGoal* live = self.get()) live->Reach();
    };
    switch (goal) {
        case eGoal::AnvilCraft:
            if (auto* anvil = Track::Anvil::AnvilManager::Instance())
                subscription = anvil->ActionCraftCounted.SubscribeScoped(reach);
            break;
        case eGoal::WeaponMerge:
            if (auto* merge = Managers::MergeManager::Instance())
                subscription = merge->ActionWeaponsMergedPermanent.SubscribeScoped(
                    [reach](auto*, auto*, int, const auto&) { reach(); });
            break;
        case eGoal::GatePassed:
            subscription = Track::Gates::GateController::OnAnyGatePassed.SubscribeScoped([reach](auto*) { reach(); });
            break;
        case eGoal::WaterJetSelected:
            subscription =
                Track::WaterJets::WaterJetSelectorArea::OnWaterJetSelected.SubscribeScoped([reach](auto*) { reach(); });
            break;
        case eGoal::StatUpgrade:
        case eGoal::LevelFinished:
            if (DB_EventBus* key = BusKey(goal); key != nullptr && EventManager::HasInstance())
                subscription = EventManager::Listen(key, [reach](const Core::EventPayload*) { reach(); });
            break;
    }
}

void TutorialStepGoal::OnDisable() {
    subscription.Reset();
    std::erase_if(Live(), [this](const engine::Ref<TutorialStepGoal>& other) { return other.get() == this; });
    if (hint && hint->activeSelf()) hint->SetActive(false);
}

// Read again only once the button or a transform above it changed or moved, or the tree there
// did (a group added, enabled, or a parent changed): a group's change marks its transform.
float TutorialStepGoal::ButtonAlpha(const engine::RectTransform* button) {
    if (alphaOf != button || !StandsSince(button, alphaReadAt)) {
        alphaReadAt = engine::Transform::ReadChangeEpoch();
        alphaOf = button;
        alpha = engine::CanvasGroup::GetEffectiveAlpha(button->gameObject());
    }
    return alpha;
}

const std::array<glm::vec3, 4>& TutorialStepGoal::Corners(KeptCorners& kept, const engine::RectTransform* rect) {
    if (kept.of != rect || !StandsSince(rect, kept.readAt)) {
        kept.readAt = engine::Transform::ReadChangeEpoch();
        kept.of = rect;
        kept.corners = rect->GetWorldCorners();
    }
    return kept.corners;
}

// Read again once the button or a transform above it changed its tree (a canvas added, enabled,
// a parent changed) or a canvas setting (a render mode) changed.
bool TutorialStepGoal::OnScreenCanvas(const engine::RectTransform* button) {
    if (sideOf != button || sideSettings != engine::CanvasSettingChanges() || !StandsSince(button, sideReadAt)) {
        sideReadAt = engine::Transform::ReadChangeEpoch();
        sideSettings = engine::CanvasSettingChanges();
        sideOf = button;
        const engine::Canvas* root = RootCanvasOf(button->gameObject());
        onScreen = root != nullptr && root->renderMode() != engine::Canvas::RenderMode::WorldSpace;
    }
    return onScreen;
}

bool TutorialStepGoal::InFront() {
    engine::RectTransform* button = Target();
    if (!targetName.empty()) {
        // The button shows and a press at its centre reaches it: nothing covers it or clips it.
        if (button == nullptr || !button->gameObject()->activeInHierarchy() || ButtonAlpha(button) < 0.5f) return false;
        const auto& corners = Corners(buttonCorners, button);
        const glm::vec2 centre =
            engine::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
        // A button on a screen's canvas is reached only by a hit on the screens, which beats any
        // in the world: the world's canvases need not be asked.
        const engine::RaycastResult hit = engine::GraphicRaycaster::RaycastTop(centre, OnScreenCanvas(button));
        return hit.isValid() && hit.gameObject.get()->transform()->IsChildOf(button);
    }
    // A step of the run: while the run's screen is up and no popup lies over it (the labels over
    // the road's objects are no popup).
    auto* run = Screens::Game::UIScreenGame::TryGetInstance();
    if (run == nullptr || !run->IsVisible() || !run->gameObject()->activeInHierarchy()) return false;
    const glm::vec2 middle(float(engine::Screen::width()) * 0.5f, float(engine::Screen::height()) * 0.5f);
    // The run's steps ask this one after another each frame: asked again with nothing changed
    // that a hit test reads (see TreeChanges.h), the object hit is the same.
    struct MiddleHit {
        bool valid = false;
        glm::vec2 point{0.f};
        std::uint64_t tree = 0, places = 0, canvases = 0;
        const engine::Transform* hit = nullptr;  // none: nothing on the screens there
    };
    static MiddleHit kept;
    static const bool registered = [] {
        engine::App::AddResetHook([] { kept = MiddleHit{}; });
        return true;
    }();
    (void)registered;
    if (!kept.valid || kept.point != middle || kept.tree != engine::TreeChanges() ||
        kept.places != engine::PlaceChanges() || kept.canvases != engine::Canvas::registryChanges()) {
        const engine::RaycastResult hit = engine::GraphicRaycaster::RaycastTop(middle, true);
        kept = {true,
                middle,
                engine::TreeChanges(),
                engine::PlaceChanges(),
                engine::Canvas::registryChanges(),
                hit.isValid() ? hit.gameObject.get()->transform() : nullptr};
    }
    return kept.hit == nullptr || kept.hit->IsChildOf(run->transform());
}

void TutorialStepGoal::PointAt(engine::RectTransform* button) {
    // Nothing it reads changed since it was last placed (the button's and the pointer's places,
    // the screens' letters): it stands where it was put.
    const bool standing = pointing.done && pointing.placed == pointer.get() && pointing.button == button &&
                          StandsSince(button, pointing.readAt) && StandsSince(pointer.get(), pointing.readAt);
    const engine::Canvas* ownCanvas = standing ? pointing.own : RootCanvasOf(pointer->gameObject());
    const Seen& seen = TextsSeen(ownCanvas);
    if (standing && seen.lettersRead == pointing.letters) return;
    pointing =
        Placing{true, pointer.get(), button, engine::Transform::ReadChangeEpoch(), seen.lettersRead, 0, 0.f, ownCanvas};
    // The finger points up from just below the button, or down from above it near the bottom;
    // where that covers a text of the screens, from the other side or along the button's edge.
    const auto& pointed = Corners(buttonCorners, button);
    const auto& own = Corners(pointerCorners, pointer.get());
    const glm::vec2 half((own[2].x - own[1].x) * 0.5f, (own[1].y - own[0].y) * 0.5f);
    const bool roomBelow = engine::RectTransformUtility::WorldToScreenPoint(nullptr, pointed[0]).y > half.y * 2.f;
    const float along = std::max(0.f, (pointed[2].x - pointed[1].x) * 0.5f - half.x);
    struct Spot {
        glm::vec3 at;
        bool below;
    };
    std::array<Spot, 6> spots;
    std::size_t spotCount = 0;
    for (const bool below : {roomBelow, !roomBelow}) {
        if (below && !roomBelow) continue;
        const glm::vec3 edge = below ? (pointed[0] + pointed[3]) * 0.5f : (pointed[1] + pointed[2]) * 0.5f;
        for (const float shift : {0.f, -along, along})
            spots[spotCount++] = {edge + glm::vec3(shift, (below ? -1.f : 1.f) * half.y, 0.f), below};
    }
    const Area aimed = ScreenArea(pointed);
    const auto clear = [&](const Spot& spot) {
        const glm::vec2 centre = engine::RectTransformUtility::WorldToScreenPoint(nullptr, spot.at);
        const Area finger{centre - half, centre + half};
        return std::none_of(seen.letters.begin(), seen.letters.end(), [&](const Area& letters) {
            // The button's own label lies at the finger's tip.
            const bool ofTarget = letters.low.x >= aimed.low.x && letters.high.x <= aimed.high.x &&
                                  letters.low.y >= aimed.low.y && letters.high.y <= aimed.high.y;
            return !ofTarget && letters.Meets(finger);
        });
    };
    const auto end = spots.begin() + std::ptrdiff_t(spotCount);
    const auto found = std::find_if(spots.begin(), end, clear);
    const Spot& spot = found != end ? *found : spots.front();
    // Placed only when that moves it: an unmoved pointer changes nothing a hit test reads.
    const engine::Transform* holder = pointer->parent();
    const glm::vec3 local = holder ? holder->InverseTransformPoint(spot.at) : spot.at;
    if (local != pointer->localPosition()) pointer->SetLocalPosition(local);
    if (auto* image = pointer->gameObject()->GetComponent<engine::Image>()) {
        const engine::Sprite* look = spot.below ? pointerUp : pointerDown;
        if (look != nullptr && image->sprite() != look) image->SetSprite(look);
    }
}

void TutorialStepGoal::PlaceHint(engine::RectTransform* button, bool pointedNow) {
    if (hintOf != hint.get() || !hintText || hintRect != hint->transform()) {
        hintOf = hint.get();
        hintRect = dynamic_cast<engine::RectTransform*>(hint->transform());
        hintText = engine::Ref<engine::Text>(hint->GetComponent<engine::Text>());
    }
    engine::RectTransform* rect = hintRect;
    const engine::Text* text = hintText.get();
    if (rect == nullptr || text == nullptr) return;
    const bool withPointer = button != nullptr && pointer;
    const float screenH = float(engine::Screen::height());
    // Nothing it reads changed since it was last placed (its own place and text, the button's and
    // the pointer's places, the screens' letters and buttons, the screen's height): it stands.
    const bool standing = placing.done && placing.placed == rect && placing.button == button &&
                          placing.screenHeight == screenH && StandsSince(rect, placing.readAt) &&
                          (button == nullptr || StandsSince(button, placing.readAt)) &&
                          (!withPointer || StandsSince(pointer.get(), placing.readAt));
    const engine::Canvas* own = standing ? placing.own : RootCanvasOf(hint.get());
    // Pointed just before from the same canvas: the screens' texts were read then.
    const Seen& seen = TextsSeen(own, !(pointedNow && pointing.own == own));
    if (standing && seen.lettersRead == placing.letters && seen.buttonsRead == placing.buttons) return;
    placing = Placing{true,    rect, button, engine::Transform::ReadChangeEpoch(), seen.lettersRead, seen.buttonsRead,
                      screenH, own};
    static Seen taken;  // kept for its room
    taken = seen;
    const std::size_t seenLetters = taken.letters.size();
    const Area placed = ScreenArea(Corners(hintCorners, rect)), ink = InkArea(*text, placed);
    const glm::vec2 half = (placed.high - placed.low) * 0.5f;
    // The ink's reach from the rect's centre, as the text is aligned in it.
    const glm::vec2 centre = (placed.low + placed.high) * 0.5f;
    const Area reach{ink.low - centre, ink.high - centre};
    const float gap = half.y * 0.25f;
    static std::vector<float> heights;  // candidate centres, screen pixels from the bottom
    heights.clear();
    if (withPointer) {
        const Area pressed = ScreenArea(Corners(buttonCorners, button)),
                   finger = ScreenArea(Corners(pointerCorners, pointer.get()));
        taken.letters.push_back(pressed);
        taken.letters.push_back(finger);
        // Beside the pointer on its far side from the button, else on the button's other side.
        const bool fingerBelow = finger.high.y <= pressed.low.y + 1.f;
        const float past = fingerBelow ? finger.low.y - gap - half.y : finger.high.y + gap + half.y;
        const float other = fingerBelow ? pressed.high.y + gap + half.y : pressed.low.y - gap - half.y;
        heights.push_back(past);
        heights.push_back(other);
    }
    // The same reading as when the hint last stayed: it stays.
    static std::vector<float> reading;
    reading.clear();
    const auto read = [](const Area& a) { reading.insert(reading.end(), {a.low.x, a.low.y, a.high.x, a.high.y}); };
    reading.push_back(screenH);
    reading.push_back(float(heights.size()));
    read(placed);
    read(ink);
    // The screens' letters by when they were gathered: gathered again, they are read as changed.
    reading.push_back(float(taken.letters.size()));
    for (std::size_t i = seenLetters; i < taken.letters.size(); ++i) read(taken.letters[i]);
    for (const Area& a : taken.buttons) read(a);
    if (stayed && taken.lettersRead == stayedLetters && reading == stayedFor) return;
    stayed = false;
    // Else down the screen from its upper middle, then up from there.
    for (int down = 0; down <= 26; ++down) heights.push_back(screenH * (0.66f - 0.02f * float(down)));
    for (int up = 1; up <= 8; ++up) heights.push_back(screenH * (0.66f + 0.02f * float(up)));
    // Clear of texts and buttons both, else of texts at least.
    float chosen = heights.front();
    bool found = false;
    for (const bool clearOfButtons : {true, false}) {
        for (float y : heights) {
            if (y - half.y < 0.f || y + half.y > screenH) continue;
            const Area letters{{centre.x + reach.low.x, y + reach.low.y}, {centre.x + reach.high.x, y + reach.high.y}};
            const auto meets = [&](const Area& a) { return a.Meets(letters); };
            if (std::none_of(taken.letters.begin(), taken.letters.end(), meets) &&
                (!clearOfButtons || std::none_of(taken.buttons.begin(), taken.buttons.end(), meets))) {
                chosen = y;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    if (std::abs(chosen - centre.y) < 0.5f) {
        stayedFor = reading;
        stayedLetters = taken.lettersRead;
        stayed = true;
        return;
    }
    glm::vec3 at(0.f);
    if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, glm::vec2(centre.x, chosen), nullptr,
                                                                          at))
        return;
    const glm::vec3 world = rect->position();
    rect->SetPosition(glm::vec3(world.x, at.y, world.z));
}

void TutorialStepGoal::LateUpdate() {
    // A permanent step shown again after it was done asks nothing more of the player: its show
    // stops without completing again, so nothing is saved for it.
    if (IsShowing() && step->IsCompleted()) step->fbShow->StopAnimation();
    // The hint and the pointer are seen only while the step's screen is in front, and only the
    // first such step's: hints never stack.
    bool showing = Wanted();
    if (showing) {
        std::pair<int, int> mine{0, 0};
        // This step's rank, asked once the first other step is wanted; the level played is read
        // then for all the ranks of this pass (asking whether a step is wanted changes no level).
        bool ranked = false;
        const DB_LevelPrefab* level = nullptr;
        for (const engine::Ref<TutorialStepGoal>& ref : LiveNow()) {
            TutorialStepGoal* other = ref.get();
            if (other == nullptr || other == this || !other->Wanted()) continue;
            if (!ranked) level = LayoutPlayed(), mine = RankIn(level), ranked = true;
            if (other->RankIn(level) < mine) {
                showing = false;
                break;
            }
        }
    }
    // Hidden with its pointer and hint already off: nothing to place or switch.
    if (!showing && (!pointer || !pointer->gameObject()->activeSelf()) && (!hint || !hint->activeSelf())) return;
    engine::RectTransform* button = Target();
    const bool on = showing && button != nullptr && pointer;
    if (pointer && pointer->gameObject()->activeSelf() != on) pointer->gameObject()->SetActive(on);
    if (on) PointAt(button);
    if (hint && hint->activeSelf() != showing) hint->SetActive(showing);
    if (hint && showing) PlaceHint(on ? button : nullptr, on);
}

}  // namespace Vexa::Game::UI::Tutorial
