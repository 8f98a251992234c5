// The era entry on the stages page: the current era's name, the timeline number and the era
// icon. It only displays; it refreshes on every main-screen show and level load.
#pragma once
#include <string>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_Era;

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Vexa::Game::UI::Popups::EraInfo {

class EraInfoPopUpButton : public engine::Behaviour {
public:
    void Init();
    static bool IsDatabaseReady();
    static DB_Era* GetCurrentEra();
    void HandleOnLevelLoad(const Vexa::Core::EventPayload* payload);

    engine::Ref<engine::Image> currentEraIcon;
    engine::Ref<engine::Text> currentEraText;
    std::string currentEraTextSuffix;
    engine::Ref<engine::Text> currentTimelineText;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ScopedSubscription _levelLoadListening;
};

}  // namespace Vexa::Game::UI::Popups::EraInfo
