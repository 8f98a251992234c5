/*
 * Logs the popup's name at each show, then passes the feedback flag and both callbacks to the
 * shared popup.
 */
#include "ui/pages/stages/UIPopUpEnergy.h"

#include "ui/flow/screens/ScreenShowLog.h"

namespace Vexa::Game::UI::Popups::Energy {

void UIPopUpEnergy::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIPopUpEnergy");
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

}  // namespace Vexa::Game::UI::Popups::Energy
