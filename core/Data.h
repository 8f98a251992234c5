// Abstract bases of plain data objects that can deep-copy themselves. Nothing derives from them
// in the game besides LocalData.
#pragma once
#include <memory>

namespace Vexa::Core::Data {

class Data {
public:
    virtual ~Data() = default;
    // A deep copy of the concrete object (its copy constructor does it).
    virtual std::unique_ptr<Data> Clone() const = 0;
};

namespace Local {
class LocalData : public Data {};
}  // namespace Local

}  // namespace Vexa::Core::Data
