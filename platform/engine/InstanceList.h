// Every constructed T, for code that follows one kind of component without walking the scene.
// A component class derives from InstanceList<Self> beside its usual base: its constructors add
// it, its destructor takes it out, and copies of it (Clone) are added as new ones. The list holds
// destroyed components until their memory goes, and it keeps no order: callers check IsLive.
#pragma once
#include <cstddef>
#include <vector>

namespace engine {

template <typename T>
class InstanceList {
public:
    // Calls visit with every T not yet freed.
    template <typename F>
    static void ForEach(F&& visit) {
        for (InstanceList* entry : Entries()) visit(static_cast<T*>(entry));
    }
    static std::size_t Count() { return Entries().size(); }

    // A component's list entry is not one of its values.
    bool operator==(const InstanceList&) const { return true; }

protected:
    InstanceList() { Add(); }
    InstanceList(const InstanceList&) { Add(); }
    InstanceList& operator=(const InstanceList&) { return *this; }
    ~InstanceList() {
        auto& entries = Entries();
        if (_index < entries.size() && entries[_index] == this) {
            entries[_index] = entries.back();
            entries[_index]->_index = _index;
            entries.pop_back();
        }
    }

private:
    // Kept to the end of the process: components may outlive static destruction.
    static std::vector<InstanceList*>& Entries() {
        static auto* entries = new std::vector<InstanceList*>();
        return *entries;
    }
    void Add() {
        _index = Entries().size();
        Entries().push_back(this);
    }

    std::size_t _index = 0;
};

}  // namespace engine
