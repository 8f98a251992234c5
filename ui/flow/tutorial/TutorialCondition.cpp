/*
 * Runs one tutorial step: decides whether it is due, shows it at once or after a delay, and
 * records its completion. The step registers with the tutorial manager on Awake; CheckAndShow
 * applies the show rules and passes a due step to ShowTutorialInternal. Completion lives in the
 * step's database row, found by id or by era, level and name as useIndexBasedCheck selects,
 * through caches tied to the database's index-change counter. Coroutine handles are kept so that a
 * newer show or fade replaces the running one and teardown can stop them. The remaining methods
 * let a step drive main screen objects through UIManager.
 */
#include "ui/flow/tutorial/TutorialCondition.h"

#include <algorithm>
#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/LogSystem.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/world/DB_Tutorial.h"
#include "platform/tabledb/Database.h"
#include "events/funds/FundManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/ReviewManager.h"
#include "ui/framework/UIManager.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "services/analytics/AnalyticManager.h"
#include "ui/flow/tutorial/TutorialManager.h"
#include "ui/flow/tutorial/TutorialProgressIndices.h"
#include "ui/framework/widgets/UIElementBasic.h"
#include "ui/pages/stages/UIPopupUpgrade.h"

namespace Vexa::Game::UI::Tutorial {

using Core::Utilities::LogSystem;
using Managers::UIManager;

namespace {

// Gives null both for Count and for an element whose reference is not set, so callers need just
// one check.
engine::CanvasGroup* FakeGroup(const UIManager& ui, TutorialCondition::eFakeElement element) {
    using E = TutorialCondition::eFakeElement;
    switch (element) {
        case E::PlayerEquipmentBar: return ui.fakePlayerEquippmentBar.get();
        case E::EraUpgradesButton: return ui.fakeEraUpgradesButton.get();
        case E::SkillsButton: return ui.fakeSkillsButton.get();
        case E::FundsButton: return ui.fakeFundsButton.get();
        case E::EventButton: return ui.fakeEventButton.get();
        case E::GearButton: return ui.fakeGearButton.get();
        case E::ShopButton: return ui.fakeShopButton.get();
        case E::PrestigeButton: return ui.fakePrestigeButton.get();
        case E::Count: break;
    }
    return nullptr;
}

void SetActive(const UIManager::Object& target, bool active) {
    if (target) target->SetActive(active);
}

void Restart(const UIManager::Player& player) {
    if (!player) return;
    // Stopped first so that a request made while the animation is still playing starts it over.
    player->StopAnimation();
    player->PlayAnimation();
}

const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

// Row lookup and state.

// The first row that matches, as found last time while the table holds the same rows in the same
// places, the step asks for the same era, level and name and the row still has that name; else
// searched again. (A row's era or level are content, not changed in play.) Asked each frame a step
// shows: while the database's index changes stand, the same database's table holds the same rows
// (none added or deleted), so the row's own place tells whether it still stands where it was.
DB_Tutorial* TutorialCondition::FindRow(const std::string& name, const DB_Era* stepEra,
                                        const DB_LevelPrefab* stepLevel) const {
    const std::uint64_t indexAt = tabledb::Database::IndexChanges();
    // The order of the tests matters: the remembered row may be gone after an index change, so it
    // is followed only once the counter has matched.
    if (foundRow.row != nullptr && foundRow.indexAt == indexAt && foundRow.row->RowIndex() == foundRow.index &&
        foundRow.era == stepEra && foundRow.level == stepLevel && foundRow.row->name() == name)
        return foundRow.row;
    const tabledb::Table* table = DB_Tutorial::MetaDefault();
    // A null era selects the search by name alone, which is how the id lookup calls this.
    const bool byId = stepEra == nullptr;
    // After an index change the remembered pointer is first compared with what the table holds at
    // that index, and is followed only if they match. The bound on the index comes before the
    // access for the same reason.
    if (table != nullptr && foundRow.row != nullptr && foundRow.table == table && foundRow.era == stepEra &&
        foundRow.level == stepLevel && foundRow.count == table->Count() && foundRow.index < table->Count() &&
        table->Rows()[std::size_t(foundRow.index)] == foundRow.row && foundRow.row->name() == name) {
        // Taking over the new counter value lets the next call use the short path above again.
        foundRow.indexAt = indexAt;
        return foundRow.row;
    }
    // Cleared before the search so that a miss leaves no old row behind. Misses are not
    // remembered, so a step without a row searches again on each call.
    foundRow = FoundRow{};
    DB_Tutorial* row = DB_Tutorial::FindEntity([&](DB_Tutorial* r) {
        if (byId) return r->name() == name;
        return r->Era() != nullptr && r->Level() != nullptr && r->Era()->Equals(stepEra) &&
               r->Level()->Equals(stepLevel) && r->name() == name;
    });
    if (row == nullptr || table == nullptr) return row;
    const auto& rows = table->Rows();
    const auto at = std::find(rows.begin(), rows.end(), static_cast<tabledb::Row*>(row));
    // A row that is not in the default table is still returned, just not remembered.
    if (at != rows.end())
        foundRow = FoundRow{table, table->Count(), int(at - rows.begin()), row, stepEra, stepLevel, indexAt};
    return row;
}

DB_Tutorial* TutorialCondition::GetTutorialEntityByTutorialId() const {
    if (tutorialId.empty()) return nullptr;
    return FindRow(tutorialId, nullptr, nullptr);
}

DB_Tutorial* TutorialCondition::GetTutorialEntity() const {
    if (tutorialName.empty()) return nullptr;
    // Asked every frame while a step shows: the era and level are looked up again only once
    // their ids or the database's rows changed.
    const std::uint64_t at = tabledb::Database::IndexChanges();
    // The valid flag sets a lookup that found nothing apart from one never made, so a null era or
    // level is remembered too and not looked up each frame.
    if (!stepRows.valid || stepRows.at != at || stepRows.era != era.EntityId() ||
        stepRows.level != levelPrefab.EntityId())
        stepRows = StepRows{true, at, era.EntityId(), levelPrefab.EntityId(), era.Entity(), levelPrefab.Entity()};
    const DB_Era* stepEra = stepRows.eraRow;
    const DB_LevelPrefab* stepLevel = stepRows.levelRow;
    if (stepEra == nullptr || stepLevel == nullptr) return nullptr;
    return FindRow(tutorialName, stepEra, stepLevel);
}

DB_Tutorial* TutorialCondition::StepRow() const {
    return useIndexBasedCheck ? GetTutorialEntityByTutorialId() : GetTutorialEntity();
}

bool TutorialCondition::IsCompleted() const {
    const DB_Tutorial* row = StepRow();
    return row != nullptr && row->isCompleted();
}

bool TutorialCondition::IsPermanent() const {
    const DB_Tutorial* row = StepRow();
    return row != nullptr && row->isPermanent();
}

// This and the other index-based variants go by tutorialId whatever useIndexBasedCheck says.
bool TutorialCondition::IsCompletedIndexBased() const {
    const DB_Tutorial* row = GetTutorialEntityByTutorialId();
    return row != nullptr && row->isCompleted();
}

bool TutorialCondition::IsPermanentIndexBased() const {
    const DB_Tutorial* row = GetTutorialEntityByTutorialId();
    return row != nullptr && row->isPermanent();
}

// Sets only the row's flag; the log line, the event and the analytics report come from
// MarkTutorialAsCompleted alone.
void TutorialCondition::MarkCompletedIndexBased() {
    if (DB_Tutorial* row = GetTutorialEntityByTutorialId()) row->SetisCompleted(true);
}

std::string TutorialCondition::GetTutorialId() const {
    if (useIndexBasedCheck) {
        if (!tutorialId.empty()) return tutorialId;
        const DB_Tutorial* row = GetTutorialEntityByTutorialId();
        return row != nullptr ? row->name() : std::string();
    }
    const DB_Tutorial* row = GetTutorialEntity();
    // Falls back to the configured name, so logs and events can still name a step that has no row.
    return row != nullptr ? row->name() : tutorialName;
}

void TutorialCondition::MarkTutorialAsCompleted() {
    // The flag is set before StepChanged fires, so a listener that asks IsCompleted already gets
    // true. A missing row does not stop the log, the event or the analytics. Nothing is saved
    // here; that takes SaveDatabase.
    if (DB_Tutorial* row = StepRow()) row->SetisCompleted(true);
    const std::string id = GetTutorialId();
    LogSystem::Log(LOG_KEY, fmt::format("Tutorial step '{}' completed.", id));
    StepChanged.Invoke(id, true);
    if (auto* analytics = Managers::AnalyticManager::Instance()) analytics->TutorialShowed(id);
}

void TutorialCondition::ReportShown() const {
    const std::string id = GetTutorialId();
    LogSystem::Log(LOG_KEY, fmt::format("Tutorial step '{}' shown.", id));
    // The same event serves both moments: false for shown, true for completed.
    StepChanged.Invoke(id, false);
}

void TutorialCondition::SaveDatabase() { Core::Data::PlayerDataSo::SaveToFile(); }

// Show rules.

bool TutorialCondition::WouldShowForCurrentState(const DB_Era* currentEra,
                                                 const DB_LevelPrefab* currentLevelPrefab) const {
    if (currentEra == nullptr || currentLevelPrefab == nullptr) return false;
    if (useIndexBasedCheck) return WouldShowIndexBased(currentEra);
    const DB_Era* stepEra = era.Entity();
    const DB_LevelPrefab* stepLevel = levelPrefab.Entity();
    if (stepEra == nullptr || stepLevel == nullptr || tutorialName.empty()) return false;
    const DB_Tutorial* row = GetTutorialEntity();
    if (row == nullptr || row->isCompleted()) return false;
    // At the step's own era and level an uncompleted row shows whether it is permanent or not.
    // Anywhere else only a permanent one may, and only if the player's indices compare as at or
    // past those of the step's level.
    if (stepEra->Equals(currentEra) && stepLevel->Equals(currentLevelPrefab)) return true;
    if (!row->isPermanent()) return false;
    int t = 0, e = 0, l = 0;
    if (!TutorialProgressIndices::TryGetIndicesFromLevelPrefab(stepLevel, t, e, l)) return false;
    int pt = 0, pe = 0, pl = 0;
    TutorialProgressIndices::GetCurrentPlayerIndices(pt, pe, pl);
    return TutorialProgressIndices::Compare(pt, pe, pl, t, e, l) >= 0;
}

bool TutorialCondition::WouldShowIndexBased(const DB_Era* currentEra) const {
    if (currentEra == nullptr || TutorialManager::Instance() == nullptr || tutorialId.empty()) return false;
    const DB_Tutorial* row = GetTutorialEntityByTutorialId();
    if (row == nullptr || row->isCompleted()) return false;
    int pt = 0, pe = 0, pl = 0;
    TutorialProgressIndices::GetCurrentPlayerIndices(pt, pe, pl);
    int t = 0, e = 0, l = 0;
    // The row's own level decides when its indices can be found. The eraIndex and levelIndex
    // fields below are used only when the row has no level or the lookup fails.
    if (row->Level() != nullptr && TutorialProgressIndices::TryGetIndicesFromLevelPrefab(row->Level(), t, e, l)) {
        const int c = TutorialProgressIndices::Compare(pt, pe, pl, t, e, l);
        return row->isPermanent() ? c >= 0 : c == 0;
    }
    // Negative indices count as not set, and the step does not show.
    if (eraIndex < 0 || levelIndex < 0) return false;
    if (TutorialManager::GetEraIndex(currentEra) != eraIndex) return false;
    // With levelIndex 3 a permanent step shows at player level index 3, 4 and beyond, any other
    // only at 3. The era test above holds for both, so on this path a permanent step does not
    // carry over into another era.
    return row->isPermanent() ? pl >= levelIndex : pl == levelIndex;
}

bool TutorialCondition::CheckAndShow(const DB_Era* currentEra, const DB_LevelPrefab* currentLevelPrefab) {
    const bool due = WouldShowForCurrentState(currentEra, currentLevelPrefab);
    if (due) ShowTutorialInternal();
    // True means the step was due, not that it is visible yet: with a delay, Show comes later.
    return due;
}

void TutorialCondition::ShowTutorialInternal() {
    // Runs at scheduling time, before any delay, and also when there is none.
    OnTutorialShowScheduled();
    if (showDelay > 0.f) {
        // A second request during the delay replaces the first, so Show runs once, timed from the
        // latest request.
        if (showRoutine) StopCoroutine(showRoutine);
        showRoutine = {};
        showRoutine = StartCoroutine(ShowAfterDelay());
        return;
    }
    Show();
}

engine::Routine TutorialCondition::ShowAfterDelay() {
    co_yield engine::WaitForSeconds(showDelay);
    co_yield AfterShowDelayBeforeShow();
    // Cleared before Show, so that a teardown or a new request made from inside it does not try to
    // stop the routine that is running it.
    showRoutine = {};
    Show();
}

// Finishes at once. It is awaited only on the delayed path, so a step without a delay never
// reaches it.
engine::Routine TutorialCondition::AfterShowDelayBeforeShow() { co_return; }

// Registration.

void TutorialCondition::Awake() { RegisterToManager(); }

void TutorialCondition::OnDestroy() { TeardownCondition(); }

void TutorialCondition::RegisterToManager() {
    TutorialManager* manager = TutorialManager::Instance();
    // Without a manager the step stays unregistered, and UnregisterFromManager then has nothing to
    // undo.
    if (manager == nullptr) return;
    manager->RegisterTutorialCondition(this);
    registered = true;
}

void TutorialCondition::UnregisterFromManager() {
    // The flag makes this repeatable: a second teardown returns here.
    if (!registered) return;
    registered = false;
    if (TutorialManager* manager = TutorialManager::TryGetInstance()) manager->UnregisterTutorialCondition(this);
}

// The fades must be stopped along with the pending show, since their completion callbacks write to
// this object's fadeRoutines.
void TutorialCondition::TeardownCondition() {
    UnregisterFromManager();
    if (showRoutine) StopCoroutine(showRoutine);
    showRoutine = {};
    for (engine::Coroutine& fade : fadeRoutines) {
        if (fade) StopCoroutine(fade);
        fade = {};
    }
}

// Fakes.

void TutorialCondition::SetFakeAlpha(eFakeElement _element, bool _visible, bool _withFeedback) {
    if (_element == eFakeElement::EraUpgradesButton)
        LogSystem::Log(LOG_KEY, fmt::format("Anim {}   {}", Flag(_visible), Flag(_withFeedback)));
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    engine::CanvasGroup* group = FakeGroup(*ui, _element);
    if (group == nullptr) return;
    if (_element == eFakeElement::EraUpgradesButton && _visible)
        if (auto* fake = group->GetComponent<Popups::Upgrade::EraUpgradeButton>()) fake->Init();
    const float target = _visible ? 1.f : 0.f;
    engine::Coroutine& fade = fadeRoutines[static_cast<int>(_element)];
    // Stopped for the immediate path as well; a fade left running would go on writing its own
    // alpha over the new target.
    if (fade) StopCoroutine(fade);
    fade = {};
    if (!_withFeedback) {
        group->SetAlpha(target);
        return;
    }
    // On completion the fade clears its own slot, so a later call does not stop a routine that has
    // already ended.
    fade = StartCoroutine(LerpCanvasGroupAlpha(group, target, ui->FakeElementsAlphaTransitionDuration(),
                                               [this, _element] { fadeRoutines[static_cast<int>(_element)] = {}; }));
}

engine::Routine TutorialCondition::LerpCanvasGroupAlpha(engine::CanvasGroup* _canvasGroup, float _targetAlpha,
                                                        float _duration, std::function<void()> _onComplete) {
    // Even a null group runs the completion callback, so the caller's bookkeeping is settled in
    // every case that gets here.
    if (_canvasGroup == nullptr || _duration <= 0.f) {
        if (_canvasGroup != nullptr) _canvasGroup->SetAlpha(_targetAlpha);
        if (_onComplete) _onComplete();
        co_return;
    }
    // Starting from the current alpha lets a fade that interrupts another continue without a jump.
    // From 1 to 0 over 0.5 seconds, 0.1 elapsed gives 1 - 0.2 = 0.8; an elapsed time beyond 0.5 is
    // clamped and gives 0.
    const float start = _canvasGroup->alpha();
    float elapsed = 0.f;
    for (;;) {
        if (elapsed >= _duration) break;
        elapsed += engine::Time::deltaTime();
        _canvasGroup->SetAlpha(start + (_targetAlpha - start) * std::clamp(elapsed / _duration, 0.f, 1.f));
        co_yield nullptr;
    }
    // Written once more because the interpolation may miss the target by a rounding error.
    _canvasGroup->SetAlpha(_targetAlpha);
    if (_onComplete) _onComplete();
}

// Other hooks.

void TutorialCondition::SetRealEraUpgradesButtonActive(bool _active) {
    // A missing manager or an unset object makes this and the similar setters below do nothing, so
    // a step needs no checks of its own.
    if (UIManager* ui = UIManager::Instance()) SetActive(ui->realEraUpgradesButton, _active);
}
void TutorialCondition::SetRealPrestigeButtonActive(bool _active) {
    if (UIManager* ui = UIManager::Instance()) SetActive(ui->realPrestigeButton, _active);
}
void TutorialCondition::SetRealFundsButtonActive(bool _active) {
    if (UIManager* ui = UIManager::Instance()) SetActive(ui->realFundsButton, _active);
}
void TutorialCondition::SetRealShopButtonActive(bool _active) {
    if (UIManager* ui = UIManager::Instance()) SetActive(ui->realShopButton, _active);
}

void TutorialCondition::PlayFbSqueezeEraUpgradeBtn() {
    if (UIManager* ui = UIManager::Instance()) Restart(ui->fbSquezeEraUpgradeBtn);
}
void TutorialCondition::PlayFbSqueezePrestigeBtn() {
    if (UIManager* ui = UIManager::Instance()) Restart(ui->fbSquezePrestigeBtn);
}
void TutorialCondition::PlayFbSqueezeSkillsBtn() {
    if (UIManager* ui = UIManager::Instance()) Restart(ui->fbSquezeSkillsBtn);
}
void TutorialCondition::PlayFbSqueezeFundsBtn() {
    if (UIManager* ui = UIManager::Instance()) Restart(ui->fbSquezeFundsBtn);
}
void TutorialCondition::PlayFbSqueezeShopBtn() {
    if (UIManager* ui = UIManager::Instance()) Restart(ui->fbSquezeShopBtn);
}

// The null test here covers the main screen setters below, which pass their references on without
// checking them.
void TutorialCondition::SetTutorialTargetActive(engine::GameObject* _target, bool _active) {
    if (_target != nullptr) _target->SetActive(_active);
}
void TutorialCondition::SetMainPlayButtonActive(bool _active) {
    if (UIManager* ui = UIManager::Instance()) SetTutorialTargetActive(ui->tutorialMainPlayButton.get(), _active);
}
void TutorialCondition::SetMainCenterActive(bool _active) {
    if (UIManager* ui = UIManager::Instance()) SetTutorialTargetActive(ui->tutorialMainCenter.get(), _active);
}
void TutorialCondition::SetMainHeaderActive(bool _active) {
    if (UIManager* ui = UIManager::Instance()) SetTutorialTargetActive(ui->tutorialMainHeader.get(), _active);
}
void TutorialCondition::SetMainFooterActive(bool _active) {
    if (UIManager* ui = UIManager::Instance()) SetTutorialTargetActive(ui->tutorialMainFooter.get(), _active);
}
void TutorialCondition::SetMainPaginationButtonsActive(bool _active) {
    if (UIManager* ui = UIManager::Instance())
        SetTutorialTargetActive(ui->tutorialMainPaginationButtons.get(), _active);
}

void TutorialCondition::ShowTutorialTargetElement(engine::GameObject* _target, bool _withFeedbacks) {
    if (_target == nullptr) return;
    // A target without a UIElement component is left as it is; its object is not activated
    // instead.
    if (auto* element = _target->GetComponent<Vexa::UI::Core::Components::Element::UIElement>())
        element->ShowElement(_withFeedbacks);
}
void TutorialCondition::ShowEraOfferPopupElement(bool _withFeedbacks) {
    if (UIManager* ui = UIManager::Instance())
        ShowTutorialTargetElement(ui->tutorialEraOfferPopup.get(), _withFeedbacks);
}
void TutorialCondition::ShowEraOfferButtonElement(bool _withFeedbacks) {
    if (UIManager* ui = UIManager::Instance())
        ShowTutorialTargetElement(ui->tutorialEraOfferButton.get(), _withFeedbacks);
}

void TutorialCondition::ShowBackground() {
    // The manager and its background are both optional, and without either the step simply goes
    // on.
    if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->background) ui->background->Show(true);
}
void TutorialCondition::HideBackground() {
    if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->background) ui->background->Hide(true);
}

void TutorialCondition::EnableFundsFeature() {
    if (auto* funds = Managers::Funds::FundManager::Instance()) funds->EnableFeature();
}

void TutorialCondition::TriggerReviewUsPopup() {
    if (auto* review = Managers::ReviewManager::Instance()) review->ShowReviewPopup();
}

}  // namespace Vexa::Game::UI::Tutorial
