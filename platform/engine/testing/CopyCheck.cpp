/*
 * Walks two object trees in step and returns a line of text for each mismatch it finds.
 * CopyDifferences first has MapParts pair the parts of both trees in a CopyComparison, then
 * Compare checks names, tags, layers, active flags, components and children. The pairing covers
 * the whole tree before the first value is compared, because a component may refer to a part that
 * the walk reaches later.
 */
#include "platform/engine/testing/CopyCheck.h"

#include <memory>
#include <typeinfo>

#include "platform/engine/CopyRemap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeName.h"

namespace engine::testing {
namespace {

std::string TypeName(const std::type_info& type) { return DemangledTypeName(type); }

// Pairs parts purely by position: component i with component i, child i with child i. Where the
// counts differ it stops at the shorter list, so extra parts stay unpaired; Compare reports the
// unequal counts.
void MapParts(const GameObject* original, const GameObject* copy, detail::CopyComparison& comparison) {
    comparison.Map(original, copy);
    const auto& a = original->components();
    const auto& b = copy->components();
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) comparison.Map(a[i], b[i]);
    const int children = std::min(original->transform()->childCount(), copy->transform()->childCount());
    for (int i = 0; i < children; ++i)
        MapParts(original->transform()->GetChild(i)->gameObject(), copy->transform()->GetChild(i)->gameObject(),
                 comparison);
}

void Compare(const GameObject* original, const GameObject* copy, const std::string& path, bool root,
             std::vector<std::string>& out) {
    if (!root && original->name() != copy->name()) out.push_back(path + ": named '" + copy->name() + "'");
    if (original->tag() != copy->tag()) out.push_back(path + ": tag '" + copy->tag() + "'");
    if (original->layer() != copy->layer()) out.push_back(path + ": layer " + std::to_string(copy->layer()));
    if (original->activeSelf() != copy->activeSelf()) out.push_back(path + ": active flag differs");
    const auto& a = original->components();
    const auto& b = copy->components();
    if (a.size() != b.size())
        out.push_back(path + ": " + std::to_string(b.size()) + " components, the original has " +
                      std::to_string(a.size()));
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // typeid on the dereferenced pointer gives the component's runtime type, not the base type
        // held in the list.
        const std::string type = TypeName(typeid(*a[i]));
        if (typeid(*a[i]) != typeid(*b[i])) {
            out.push_back(path + ": component " + std::to_string(i) + " is a " + TypeName(typeid(*b[i])) +
                          ", the original a " + type);
            // Values are compared only between components of one type, so a type mismatch yields
            // one line and the walk goes on.
            continue;
        }
        // The root's place is given by Instantiate's parent, not copied.
        if (root && a[i] == original->transform()) continue;
        // Three outcomes: no value when the component offers no comparison, false for a
        // difference, true for equal, which adds no line.
        const std::optional<bool> same = a[i]->SameSceneValues(*b[i]);
        if (!same) out.push_back(path + ": " + type + " has a hand-written Clone; derive it from engine::Cloneable");
        else if (!*same) out.push_back(path + ": " + type + " differs from the original");
    }
    const int children = original->transform()->childCount();
    if (children != copy->transform()->childCount())
        out.push_back(path + ": " + std::to_string(copy->transform()->childCount()) + " children, the original has " +
                      std::to_string(children));
    for (int i = 0; i < children && i < copy->transform()->childCount(); ++i) {
        const GameObject* child = original->transform()->GetChild(i)->gameObject();
        // The path grows by the original's child name, so a renamed child is still reported under
        // the name it should have.
        Compare(child, copy->transform()->GetChild(i)->gameObject(), path + "/" + child->name(), false, out);
    }
}

}  // namespace

std::vector<std::string> CopyDifferences(const GameObject* original, const GameObject* copy) {
    std::vector<std::string> out;
    detail::CopyComparison comparison;
    MapParts(original, copy, comparison);
    Compare(original, copy, original->name(), true, out);
    return out;
}

}  // namespace engine::testing
