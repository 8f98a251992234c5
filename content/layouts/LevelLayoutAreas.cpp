// The typed areas of a layout (stick growth, water-jet selector).
#include "content/layouts/LevelLayoutParts.h"

namespace content {

void BuildAreas(const LevelLayout&, engine::Transform*) {}

}  // namespace content
