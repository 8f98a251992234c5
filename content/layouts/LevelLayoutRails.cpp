// The rail-slide zones of a layout.
#include "content/layouts/LevelLayoutParts.h"

namespace content {

void BuildRailSlides(const LevelLayout&, engine::Transform*) {}

}  // namespace content
