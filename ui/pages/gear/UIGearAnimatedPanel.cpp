/*
 * Looks up the three animation players by object name among the panel's children, inactive ones
 * included, then hands over to the base element's own Init.
 */
#include "ui/pages/gear/UIGearAnimatedPanel.h"

#include <string_view>

#include "animation/ZelvoPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

using Qd::Zelvo::Runtime::ZelvoPlayer;

namespace {

ZelvoPlayer* NamedPlayer(const engine::GameObject* root, std::string_view name) {
    for (ZelvoPlayer* player : root->GetComponentsInChildren<ZelvoPlayer>(true))
        if (player->gameObject()->name() == name) return player;
    return nullptr;
}

}  // namespace

void UIGearAnimatedPanel::Init() {
    // References that are already set are kept, so the name search only fills gaps. It has to run
    // before UIElement::Init, which then finds the fields filled.
    if (!FbShow) FbShow = NamedPlayer(gameObject(), "FB_Show");
    if (!FbHide) FbHide = NamedPlayer(gameObject(), "FB_Hide");
    if (!FbIdle) FbIdle = NamedPlayer(gameObject(), "FB_Idle");
    if (!Container) Container = gameObject();
    UIElement::Init();
}

void UIGearAnimatedPanel::EnsurePanelActive() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
