// While Instantiate copies a hierarchy, every Ref made by a component's Clone hook is noted, so
// that once the whole copy exists the references that point into the original hierarchy can be
// turned to the matching parts of the copy. Only Ref<T> and Instantiate use this.
#pragma once
#include <unordered_map>

namespace engine {

class Object;

namespace detail {

class CopyRemap {
public:
    using Rebind = void (*)(void* ref, const CopyRemap& remap);

    // The copy made of original in this copy, or null when original is not part of it.
    Object* CopyOf(const Object* original) const;

    // Hooks of Ref<T>: the active remap, if any, and the bookkeeping of Ref addresses.
    static CopyRemap* Active() { return s_active; }
    void Note(void* ref, Rebind rebind) {
        if (_cloning) _refs[ref] = rebind;
    }
    void Forget(void* ref) { _refs.erase(ref); }

private:
    friend class CopyRemapScope;
    inline static CopyRemap* s_active = nullptr;
    std::unordered_map<const Object*, Object*> _copies;
    std::unordered_map<void*, Rebind> _refs;
    bool _cloning = false;
};

// Owned by Instantiate for one copy: Map original parts to their copies, wrap every Clone call
// in Cloning(), and Apply once the copy is complete. Nested copies keep their own remap.
class CopyRemapScope {
public:
    CopyRemapScope();
    ~CopyRemapScope();
    CopyRemapScope(const CopyRemapScope&) = delete;
    CopyRemapScope& operator=(const CopyRemapScope&) = delete;

    void Map(const Object* original, Object* copy) { _remap._copies[original] = copy; }
    void SetCloning(bool cloning) { _remap._cloning = cloning; }
    // Turns every noted reference that reads a part of the original to that part's copy.
    void Apply();

private:
    CopyRemap _remap;
    CopyRemap* _previous;
};

// While alive, references compare equal when one reads a part of an original hierarchy and the
// other that part's copy, as Instantiate's remap would have turned them (the copy tests use it).
class CopyComparison {
public:
    CopyComparison() : _previous(s_active) { s_active = this; }
    ~CopyComparison() { s_active = _previous; }
    CopyComparison(const CopyComparison&) = delete;
    CopyComparison& operator=(const CopyComparison&) = delete;

    void Map(const Object* original, const Object* copy);

    // Keyed by the objects' liveness tokens (Ref<T> holds them without knowing T's base).
    static bool SameCopy(const void* originalToken, const void* copyToken) {
        if (s_active == nullptr || originalToken == nullptr || copyToken == nullptr) return false;
        auto it = s_active->_copies.find(originalToken);
        return it != s_active->_copies.end() && it->second == copyToken;
    }

private:
    inline static CopyComparison* s_active = nullptr;
    std::unordered_map<const void*, const void*> _copies;
    CopyComparison* _previous;
};

}  // namespace detail
}  // namespace engine
