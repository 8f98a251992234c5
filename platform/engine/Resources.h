// Named assets (data assets, prefabs, sprites, clips, materials) registered by content at
// start-up and loaded by path, as "Database/Levels" or "Prefabs/Tutorial/Groups/A". An asset is
// found only as the exact type it was registered with.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
public:
    template <typename T>
    static void Register(std::string_view path, std::shared_ptr<T> asset) {
        RegisterErased(path, typeid(T), std::static_pointer_cast<void>(std::move(asset)), {});
    }

    // The factory runs on the first load of the path; its asset is kept for later loads.
    template <typename T>
    static void RegisterFactory(std::string_view path, std::function<std::shared_ptr<T>()> factory) {
        Factory erased;
        if (factory) erased = [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); };
        RegisterErased(path, typeid(T), nullptr, std::move(erased));
    }

    // Null when nothing of type T is registered at the path; never throws.
    template <typename T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(LoadErased(path, typeid(T)).get());
    }
    template <typename T>
    static std::shared_ptr<T> LoadShared(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(path, typeid(T)));
    }

    // Every asset of type T under "folder/" (all of them for an empty folder), in path order.
    template <typename T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> result;
        for (const auto& asset : LoadAllErased(folder, typeid(T))) result.push_back(static_cast<T*>(asset.get()));
        return result;
    }

    static bool Exists(std::string_view path);
    static bool Unregister(std::string_view path);
    static void Clear();

    // Assets are owned by the registry, so nothing is unloaded; the count is for diagnostics.
    static void UnloadUnusedAssets();
    static int unloadUnusedAssetsCalls();

    using Factory = std::function<std::shared_ptr<void>()>;

private:
    static void RegisterErased(std::string_view path, std::type_index type, std::shared_ptr<void> asset,
                               Factory factory);
    static std::shared_ptr<void> LoadErased(std::string_view path, std::type_index type);
    static std::vector<std::shared_ptr<void>> LoadAllErased(std::string_view folder, std::type_index type);
};

}  // namespace engine
