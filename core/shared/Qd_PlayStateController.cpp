/*
 * Holds a play state and tells listeners when it changes. Play, Pause and Stop go through
 * ChangeState, which drops a request for the current state. The listener list is an immutable
 * vector behind an atomic pointer: joining and leaving swap in an edited copy, while Invoke walks
 * the one it loaded.
 */
#include "core/shared/Qd_PlayStateController.h"

#include <utility>

namespace Qd {

Qd_PlayStateController::ListenerId Qd_PlayStateController::ChangedEvent::Subscribe(Listener listener) {
    const ListenerId id = ++_nextId;
    auto shared = std::make_shared<const Listener>(std::move(listener));
    auto current = _list.load();
    std::shared_ptr<const List> next;
    // A failed exchange loads the list that another thread installed into current, so the copy is
    // rebuilt from it and no entry is lost.
    do {
        auto copy = std::make_shared<List>(*current);
        copy->push_back({id, shared});
        next = std::move(copy);
    } while (!_list.compare_exchange_weak(current, next));
    return id;
}

bool Qd_PlayStateController::ChangedEvent::Unsubscribe(ListenerId id) {
    auto current = _list.load();
    std::shared_ptr<const List> next;
    do {
        auto copy = std::make_shared<List>();
        for (const Entry& e : *current)
            if (e.id != id) copy->push_back(e);
        if (copy->size() == current->size()) return false;
        next = std::move(copy);
    } while (!_list.compare_exchange_weak(current, next));
    return true;
}

bool Qd_PlayStateController::ChangedEvent::HasSubscribers() const { return !_list.load()->empty(); }

void Qd_PlayStateController::ChangedEvent::Invoke(Qd_PlayState newState, Qd_PlayState previousState) const {
    // A listener removed during this loop is still called in this round, and one added waits for
    // the next.
    const auto snapshot = _list.load();
    for (const Entry& e : *snapshot) (*e.listener)(newState, previousState);
}

void Qd_PlayStateController::Play() {
    if (_state != Qd_PlayState::Playing) ChangeState(Qd_PlayState::Playing);
}

void Qd_PlayStateController::Pause() { ChangeState(Qd_PlayState::Paused); }

void Qd_PlayStateController::Stop() { ChangeState(Qd_PlayState::Stopped); }

void Qd_PlayStateController::ChangeState(Qd_PlayState newState) {
    if (newState == _state) return;
    const Qd_PlayState previous = _state;
    _state = newState;
    if (OnPlayStateChanged.HasSubscribers()) OnPlayStateChanged.Invoke(newState, previous);
}

}  // namespace Qd
