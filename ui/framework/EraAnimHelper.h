// Puts the era just left and the current era side by side (sprite and name of each), for the
// displays shown when the player moves on to a new era.
#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

class DB_Era;

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::Helpers {

class EraAnimHelper : public engine::Cloneable<EraAnimHelper> {
public:
    engine::Ref<engine::Image> Era1Image, Era2Image;
    engine::Ref<engine::Text> Era1Text, Era2Text;
    bool operator==(const EraAnimHelper&) const = default;

    void UpdateEraDisplay();
    // The era before e of timeline t: the one before it in its timeline, else the last era of
    // the previous timeline.
    static DB_Era* GetPreviousEraForDisplay(int _timelineIndex, int _eraIndex,
                                            const std::vector<DB_Era*>& _currentTimelineEraList);
};

}  // namespace Vexa::Game::Helpers
