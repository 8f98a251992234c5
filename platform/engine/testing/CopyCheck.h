// Compares a copy made by Instantiate with its original: the same objects in the same order, and
// every component holding the same scene values (references into the original read as equal to
// the matching parts of the copy).
#pragma once
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::testing {

// One line per difference, naming the object path and the component type; empty when equal.
// The copy's root may carry a different name (Instantiate's "(Clone)").
std::vector<std::string> CopyDifferences(const GameObject* original, const GameObject* copy);

}  // namespace engine::testing
