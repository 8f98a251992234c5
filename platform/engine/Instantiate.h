// Copies of game objects: from an existing object, or from a prefab builder registered by name.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
namespace detail {
class CopyRemapScope;
}

// Copies original with its children: name (with "(Clone)"), tag, layer, active flag, local
// transform values and every component whose Clone hook gives a copy. The copy gets its Awake
// and OnEnable calls once it is complete. A reference (Ref<T>) that a copied component holds to
// an object or component of the copied hierarchy is turned to that part's copy; references to
// anything outside it stay as they were.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

// Builds the prefab registered under prefabName; nullptr and an error for an unknown name.
GameObject* Instantiate(std::string_view prefabName, Transform* parent = nullptr);

class Prefabs {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;
    // Registering a name again replaces its builder.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

private:
    friend GameObject* Instantiate(GameObject* original, Transform* parent);
    // root: the copy being made; a parent inside the original holds it, and it is not copied again.
    static GameObject* Copy(const GameObject* original, Transform* parent, bool inactive, detail::CopyRemapScope& remap,
                            const GameObject* root = nullptr);
};

}  // namespace engine
