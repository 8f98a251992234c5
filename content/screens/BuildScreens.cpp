/*
 * Creates the event system object and then builds the UI under one canvas, with the order of calls
 * setting the stacking, since later siblings draw over earlier ones. Screens therefore come before
 * popups, and popups before the toasts and the transition screen. Two layers looked up on the
 * canvas are moved to the end last, which leaves BlockRaycasts topmost.
 */
#include "content/screens/Screens.h"
#include "content/screens/ShopScreens.h"
#include "content/screens/EventScreens.h"
#include "content/screens/BlessingFundScreens.h"
#include "content/screens/PassScreens.h"

#include "platform/canvas/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace content {

void BuildScreens(engine::Scene&, engine::Transform* canvas) {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    screens::BuildMainScreen(canvas);
    screens::BuildRunScreen(canvas);
    screens::BuildCompleteScreen(canvas);
    screens::BuildEraCompleteScreen(canvas);
    screens::BuildFailScreen(canvas);
    BuildEventScreens(canvas);
    screens::BuildNextEraPopup(canvas);
    screens::BuildEraInfoPopup(canvas);
    screens::BuildSettingsPopup(canvas);
    screens::BuildEnergyPopup(canvas);
    screens::BuildCloudSavePrompt(canvas);
    screens::BuildShopScreens(canvas);
    // The event popups wait until here, so they stack over the shop as well as the event screens.
    BuildEventPopups(canvas);
    BuildBlessingFundPopups(canvas);
    BuildPassScreens(canvas);
    screens::BuildFloatingTexts(canvas);
    screens::BuildAlertToasts(canvas);
    screens::BuildTransitionScreen(canvas);
    if (screens::DeveloperOverlays()) screens::BuildRenderStatsLabel(canvas);
    // The top layer (flying cards) and the touch blocker stay above every screen.
    for (const char* top : {"TopLayer", "BlockRaycasts"})
        if (engine::Transform* child = canvas->Find(top)) child->SetAsLastSibling();
}

}  // namespace content
