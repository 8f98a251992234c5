// The parts of a layout's template, each built by its own file: the road with its level end
// (LevelLayoutRoad.cpp), the placed level objects (LevelLayoutObjects.cpp), the areas
// (LevelLayoutAreas.cpp) and the rail-slide zones (LevelLayoutRails.cpp).
#pragma once
#include "content/layouts/LevelLayouts.h"

namespace content {

// The runner path under root: road, edges, conveyor, environment and level end.
void BuildRoad(const LevelLayout& layout, engine::Transform* root);

// One placed object from its kind's template, with the layout's params applied.
engine::GameObject* PlaceObject(const LayoutObject& object, engine::Transform* items);

// The layout's typed areas under the level items.
void BuildAreas(const LevelLayout& layout, engine::Transform* items);

// The layout's rail-slide zones under the template's root.
void BuildRailSlides(const LevelLayout& layout, engine::Transform* root);

}  // namespace content
