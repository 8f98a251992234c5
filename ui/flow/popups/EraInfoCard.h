// One era card of the era info popup: the era's name and picture, with a locked mark for an era
// still ahead and a completed mark for one already passed.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

class DB_Era;

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class EraInfoCard : public engine::Behaviour {
public:
    void UpdateEraDisplay();
    void UpdateEraStatus();
    static DB_Era* GetCurrentEra();
    // -1, 0 or 1 by position in the current timeline's era list; 0 when either is not in it.
    static int CompareEras(const DB_Era* a, const DB_Era* b);

    DB_Era* unlockEra = nullptr;
    engine::Ref<engine::GameObject> lockMockup, completeMockup;
    engine::Ref<engine::Text> eraNameText;
    engine::Ref<engine::Image> eraImage;

    void OnEnable() override;
};
