// The resource bars of the main screen's top bar and of the run screen: a wallet balance with its
// icon, amount and add button, laid out in rows by a horizontal layout group.
#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

class DB_CurrencyBalance;

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine
namespace Vexa::UI::Core::Components::ResourceBar {
class UIResourceBar;
}

namespace content::screens {

// A row centred at centre that lays its children out left to right and sizes itself to them;
// with glide, bars that show or hide later make the others glide to their new places.
engine::RectTransform* BarRow(const std::string& name, engine::Transform* parent, glm::vec2 centre, float height,
                              float spacing, bool glide = false);

// A shown bar of the row: gradient background, the currency's icon, the amount and, with onAdd,
// the add button "ButtonAdd". The Energy bar also shows its maximum and, below it, the countdown
// to the next refill; the Prestige bar hides itself in the first era. World adds with a sender
// fly pooled particles of the currency to it when the currency has a particle pool.
Vexa::UI::Core::Components::ResourceBar::UIResourceBar* ResourceBar(
    const std::string& name, engine::Transform* row, float width, DB_CurrencyBalance* balance,
    std::function<void(Vexa::UI::Core::Components::ResourceBar::UIResourceBar*)> onAdd = {});

// The pooled world particle templates of the currencies the run screen shows, as "Prefabs/Currency/particle_<name>".
void RegisterCurrencyParticles();
// The pool id of a currency's particle template.
std::string CurrencyParticlePath(const std::string& currencyName);

}  // namespace content::screens
