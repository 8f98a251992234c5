// What the headless player knows of the tutorial: the button a showing step points at is the
// one to press first, within the same per-visit cap as the rest.
#pragma once
#include <vector>

#include "app/AutoPlayer.h"

namespace engine {
class GameObject;
}

namespace vexa::app::AutoPlayerTutorial {

// The button a showing tutorial step points at, when it is among the shown ones; else null.
engine::GameObject* PointedButton(const std::vector<engine::GameObject*>& shown);
// The buttons the showing tutorial steps point at, among the shown ones, earliest step first.
std::vector<engine::GameObject*> PointedButtons(const std::vector<engine::GameObject*>& shown);
// The rules with the one for the first pointed button first, and the shown buttons with it first.
// The rest stay, but for the stats while a step points at the anvil: its crafts in a row (three
// alike merge) want the Cash the stats would take. The era upgrades and a prestige go on.
std::vector<AutoPlayer::Rule> PointedFirst(const std::vector<AutoPlayer::Rule>& rules,
                                           std::vector<engine::GameObject*>& shown);

}  // namespace vexa::app::AutoPlayerTutorial
