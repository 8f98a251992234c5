#include "core/shared/Qd_CoroutineManager.h"

#include <algorithm>

#include "core/shared/QdResettableStatic.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"

namespace Qd {

namespace {

engine::Ref<Qd_CoroutineManager>& InstanceRef() { return QdResettableStatic<engine::Ref<Qd_CoroutineManager>>(); }

}  // namespace

void Qd_CoroutineHandle::Stop() const {
    if (_coroutine) Qd_CoroutineManager::StopCoroutine(_target, _coroutine);
}

Qd_CoroutineManager* Qd_CoroutineManager::Instance() {
    auto& instance = InstanceRef();
    if (instance) return instance.get();
    instance = engine::Ref<Qd_CoroutineManager>(engine::SceneManager::FindFirstObjectByType<Qd_CoroutineManager>());
    if (!instance)
        instance = engine::Ref<Qd_CoroutineManager>(
            engine::GameObject::Create(kObjectName)->AddComponent<Qd_CoroutineManager>());
    if (!instance) engine::Debug::LogError("No Coroutine Manager Found");
    return instance.get();
}

Qd_CoroutineHandle Qd_CoroutineManager::StartCoroutine(const void* target,
                                                       const std::function<engine::Routine()>& enumerator) {
    if (!target || !enumerator) {
        engine::Debug::LogError(
            "Qd_CoroutineManager: StartCoroutine needs an owner and a routine factory; nothing started.");
        return {};
    }
    Qd_CoroutineManager* manager = Instance();
    if (!manager) return {};
    const engine::Coroutine token = manager->engine::Behaviour::StartCoroutine(enumerator());
    manager->_coroutines[target].push_back(token);
    return {token, target};
}

void Qd_CoroutineManager::StopCoroutine(const void* target, engine::Coroutine coroutine) {
    Qd_CoroutineManager* manager = Instance();
    if (!manager) return;
    auto it = manager->_coroutines.find(target);
    if (it == manager->_coroutines.end()) return;
    auto& tokens = it->second;
    auto found = std::find_if(tokens.begin(), tokens.end(), [&](engine::Coroutine c) { return c.id == coroutine.id; });
    if (found == tokens.end()) return;
    manager->engine::Behaviour::StopCoroutine(coroutine);
    tokens.erase(found);
}

void Qd_CoroutineManager::StopCoroutines(const void* target) {
    Qd_CoroutineManager* manager = Instance();
    if (!manager) return;
    auto it = manager->_coroutines.find(target);
    if (it == manager->_coroutines.end()) return;
    for (engine::Coroutine c : it->second) manager->engine::Behaviour::StopCoroutine(c);
    it->second.clear();
}

std::vector<engine::Coroutine> Qd_CoroutineManager::CoroutinesOf(const void* target) const {
    auto it = _coroutines.find(target);
    return it == _coroutines.end() ? std::vector<engine::Coroutine>{} : it->second;
}

}  // namespace Qd
