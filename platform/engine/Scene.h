// A loaded (or unloaded) scene: its name and the game objects it owns.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return _name; }
    bool isLoaded() const { return _loaded; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Lifecycle;

    std::string _name;
    bool _loaded = false;
    bool _building = false;  // a builder is running: hooks wait
    // Where the first object that died, or lost a component, since the sweep stands in _objects;
    // npos when none did. The sweep starts there.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t _firstDead = npos;
    void NoteDeadAt(std::size_t index) { _firstDead = index < _firstDead ? index : _firstDead; }
    std::vector<Transform*> _roots;                     // in sibling order
    std::vector<std::unique_ptr<GameObject>> _objects;  // every object, freed at frame end once destroyed
};

}  // namespace engine
