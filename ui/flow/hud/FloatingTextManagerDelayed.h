// The delayed return of FloatingTextManager, kept apart so the manager's header stays readable.
#pragma once
#include "platform/tasks/FrameAwaitables.h"

namespace Vexa::Game::UI::Components::FloatingText {

template <typename T>
tasks::Task<> FloatingTextManager::DOReturnWithDelay(std::string _id, engine::Ref<T> _obj, float _delay) {
    try {
        co_await tasks::Delay(static_cast<int>(_delay * 1000.f), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, ReturnToken());
    } catch (const tasks::OperationCanceled&) {
        co_return;
    }
    if (T* obj = _obj.get()) Return<T>(_id, obj);
}

}  // namespace Vexa::Game::UI::Components::FloatingText
