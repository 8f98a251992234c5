// Base of the data assets that exist once (the save asset, the remote-configuration asset).
// Every live asset of the type counts as loaded; the one enabled last is the instance, and
// Instance() falls back to the first loaded one, logging an error when there is none.
#pragma once
#include <algorithm>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Ref.h"

#include "core/SingletonLog.h"

namespace Vexa::Core::Utilities {

template <typename T>
class SingletonSo : public engine::Object {
public:
    static T* Instance() {
        if (!s_protectedInstance && !Loaded().empty()) s_protectedInstance = static_cast<T*>(Loaded().front());
        if (!s_protectedInstance) Core::detail::LogMissingDataAsset(typeid(T));
        return s_protectedInstance.get();
    }

    // Whoever loads or enables the asset calls this.
    void OnEnable() { InitializeSingleton(); }

protected:
    SingletonSo() { Loaded().push_back(this); }
    ~SingletonSo() override { std::erase(Loaded(), this); }

    virtual void InitializeSingleton() { s_protectedInstance = static_cast<T*>(this); }

    inline static engine::Ref<T> s_protectedInstance;

private:
    // Every live asset of this type, in creation order.
    static std::vector<SingletonSo*>& Loaded() {
        static auto& loaded = engine::ProcessState::Make<std::vector<SingletonSo*>>();
        return loaded;
    }
};

}  // namespace Vexa::Core::Utilities
