/*
 * Builds the currency bars and the rows that hold them, and registers the templates of the
 * currency particles. RegisterCurrencyParticles only stores factories; a template is created when
 * its factory runs, and ResourceBar asks for it by the same path while it builds a bar. So the
 * registration has to come before the first bar of those currencies. A bar is assembled inactive,
 * styled by its balance and switched on at the end.
 */
#include "content/screens/ResourceBars.h"

#include "content/screens/ScreenKit.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "animation/ZelvoPlayer.h"
#include "content/prefabs/FlightAnimation.h"
#include "game/track/CurrencyParticleController.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/LayoutElement.h"
#include "platform/canvas/ParticleImage.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIResourceBar.h"
#include "ui/framework/UIResourceBarVFX.h"
#include "ui/framework/UIResourceRegenerationBar.h"
#include "ui/framework/layout/UIContentSizeFitter.h"
#include "ui/framework/layout/UILayoutGroupHorizontal.h"
#include "ui/framework/layout/UILayoutGroupHorizontalSmooth.h"
#include "ui/framework/widgets/UIGradientHorizontal.h"

namespace content::screens {

using Vexa::Core::UI::Components::Layout::UIContentSizeFitter;
using Vexa::Core::UI::Components::Layout::Group::TextAnchor;
using Vexa::Core::UI::Components::Layout::Group::UILayoutGroupHorizontal;
using Vexa::UI::Core::Components::Element::UIElement;
using Vexa::UI::Core::Components::ResourceBar::UIResourceBar;
using Vexa::UI::Core::Components::ResourceBar::UIResourceBarVFX;
using Vexa::UI::Core::Components::ResourceBar::UIResourceRegenerationBar;

namespace {

constexpr float kBarHeight = 84.f;
// The plus is a badge on the bar's top right corner, above the amount's letters, so the amount
// has the bar's width beside the icon.
constexpr float kAddSize = 40.f;
constexpr float kIconSize = 50.f;
constexpr float kInset = 6.f;
// The amount's box ends where the badge begins.
constexpr float kTextHeight = 48.f;
// With the numbers in, 84 - 20 - 2 - 24 = 38, so the text spans 14 to 62. The badge is centred at
// 82 with a half height of 20 and starts at 62 too, so the two touch without overlap.
constexpr float kTextMiddle = kBarHeight - kAddSize / 2 - 2.f - kTextHeight / 2;

// The run screen's currencies, whose world adds fly pooled particles.
constexpr const char* kParticleCurrencies[] = {"Cash", "Diamond", "Gold"};

// The two ends of a bar's gradient. The left colour also tints the fly-in particles.
struct Look {
    glm::vec4 left, right;
};
// Balances are told apart by comparing entity pointers. One that matches none of the four, such as
// Cash, gets the last pair.
Look LookOf(const DB_CurrencyBalance* balance) {
    if (balance == DB_CurrencyBalance::E_Diamond()) return {{0.25f, 0.55f, 0.95f, 1.f}, {0.1f, 0.2f, 0.45f, 1.f}};
    if (balance == DB_CurrencyBalance::E_Energy()) return {{0.35f, 0.85f, 0.35f, 1.f}, {0.1f, 0.35f, 0.12f, 1.f}};
    if (balance == DB_CurrencyBalance::E_Gold()) return {{0.95f, 0.75f, 0.2f, 1.f}, {0.45f, 0.3f, 0.05f, 1.f}};
    if (balance == DB_CurrencyBalance::E_Prestige()) return {{0.75f, 0.4f, 0.95f, 1.f}, {0.3f, 0.1f, 0.45f, 1.f}};
    return {{0.9f, 0.85f, 0.3f, 1.f}, {0.35f, 0.3f, 0.08f, 1.f}};
}

// Creates the holder on first use and keeps it over scene loads. It is inactive, so the templates
// beneath it do not wake or draw, while their own active flag stays on; a copy put under an active
// parent can therefore start at once.
engine::Transform* ParticleHolder() {
    static engine::Ref<engine::GameObject> holder;
    if (!holder) {
        holder = engine::GameObject::Create("Currency Particle Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

}  // namespace

// Registration and lookup have to agree on this key, so both go through here: "Cash" gives
// "Prefabs/Currency/particle_Cash".
std::string CurrencyParticlePath(const std::string& currencyName) {
    return "Prefabs/Currency/particle_" + currencyName;
}

void RegisterCurrencyParticles() {
    for (const char* currency : kParticleCurrencies) {
        // The lambda captures these strings by value, since it can run after the loop has ended.
        // The balance is looked up by name inside the factory, so the currency data need not be
        // there at registration.
        const std::string name = std::string("particle_") + currency;
        const std::string balanceName = currency;
        engine::Resources::RegisterFactory<engine::GameObject>(
            CurrencyParticlePath(currency), [name, balanceName]() -> std::shared_ptr<engine::GameObject> {
                engine::GameObject* root = engine::GameObject::Create(name, ParticleHolder());
                auto* particle = root->AddComponent<Vexa::Game::Components::Collectibles::CurrencyParticleController>();
                particle->poolId = name;
                particle->balanceData = DB_CurrencyBalance::GetEntity(std::string_view(balanceName));
                particle->model = engine::GameObject::Create("Model", root->transform())->transform();
                // Up from the emitter, then into the run screen's widget of the currency.
                particle->fbShow = content::AddFlightAnimation(root->transform(), particle->model.get(), 0.5f, 0.6f);
                // An aliasing shared_ptr with an empty owner: it points at root but holds no count
                // and deletes nothing. The template belongs to the holder's hierarchy, and an
                // ordinary shared_ptr would delete it when the last copy went.
                return std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, root);
            });
    }
}

// The row starts with width 0 and takes its width from its content: the fitter applies the
// preferred width, the children plus the gaps. Three bars of 200 with a spacing of 10 give 620.
engine::RectTransform* BarRow(const std::string& name, engine::Transform* parent, glm::vec2 centre, float height,
                              float spacing, bool glide) {
    engine::RectTransform* row = Rect(name, parent, centre, {0.f, height});
    Vexa::Core::UI::Components::Layout::Group::UILayoutGroupHorizontalOrVertical* group = nullptr;
    if (glide)
        group =
            row->gameObject()->AddComponent<Vexa::Core::UI::Components::Layout::Group::UILayoutGroupHorizontalSmooth>();
    else group = row->gameObject()->AddComponent<UILayoutGroupHorizontal>();
    group->SetSpacing(spacing);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    // The group only places its children. With control and expansion off, each bar keeps the width
    // and height that ResourceBar gave it.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    row->gameObject()->AddComponent<UIContentSizeFitter>()->SetHorizontalFit(
        UIContentSizeFitter::FitMode::PreferredSize);
    return row;
}

// With a null balance the bar gets no currency sprite and no particle prefab. An empty onAdd
// leaves out the add button.
UIResourceBar* ResourceBar(const std::string& name, engine::Transform* row, float width, DB_CurrencyBalance* balance,
                           std::function<void(UIResourceBar*)> onAdd) {
    const glm::vec2 size{width, kBarHeight};
    // In a BarRow this position is only a start value, since the layout group places the bar.
    engine::RectTransform* rect = Rect(name, row, size * 0.5f, size);
    engine::GameObject* object = rect->gameObject();
    object->SetActive(false);
    object->AddComponent<engine::LayoutElement>();  // a hidden bar takes no room in its row
    auto* bar = object->AddComponent<UIResourceBar>();
    bar->balanceData = balance;
    bar->VisibilityState = UIElement::eVisibility::Shown;
    engine::RectTransform* face = Stretch("Container", rect);
    bar->Container = face->gameObject();

    const Look look = LookOf(balance);
    auto* background = face->gameObject()->AddComponent<Vexa::Game::UI::Shared::UIGradientHorizontal>();
    background->SetRaycastTarget(false);
    background->SetColors(look.left, look.right);

    const bool energy = balance == DB_CurrencyBalance::E_Energy();
    const float textRight = width - kInset;
    bar->icon = Icon("Icon", face, {kInset + kIconSize / 2, kBarHeight / 2}, {kIconSize, kIconSize});
    if (const auto* sprite = balance && balance->Currency() ? balance->Currency()->DefaultIcon() : nullptr)
        bar->icon->SetSprite(sprite);
    // The icon spans 6 to 56, and a gap of 4 puts the text's left edge at 60.
    const float textLeft = kInset + kIconSize + 4.f;
    // In a bar 200 wide the text runs from 60 to 194, so the 134 units split into about 83 for the
    // amount and 51 for the maximum. Right and left alignment make the two meet at the border and
    // read as one.
    if (energy) {
        // "19/10": the amount against its maximum, which is short.
        const float amount = (textRight - textLeft) * 0.62f, most = textRight - textLeft - amount;
        bar->textValue = Label("Amount", face, {textLeft + amount / 2, kTextMiddle}, {amount, kTextHeight}, "0", 40.f);
        bar->textValue->SetAlignment(engine::TextAlignment::MiddleRight);
        bar->maxValue = Label("Max", face, {textLeft + amount + most / 2, kTextMiddle}, {most, kTextHeight}, "", 34.f);
        bar->maxValue->SetAlignment(engine::TextAlignment::MiddleLeft);
    } else {
        bar->textValue = Label("Amount", face, {(textLeft + textRight) / 2, kTextMiddle},
                               {textRight - textLeft, kTextHeight}, "0", 40.f);
        bar->textValue->SetAlignment(engine::TextAlignment::MiddleCenter);
    }
    if (onAdd) {
        // The callback holds a Ref and tests it first, so a tap handled after the bar is gone does
        // not reach onAdd.
        engine::Ref<UIResourceBar> self(bar);
        // The centre is 16 in from the right edge, so with a half width of 20 the badge overhangs
        // by 4.
        bar->buttonAdd = Button("ButtonAdd", face, {width - kAddSize / 2 + 4, kBarHeight - 2}, {kAddSize, kAddSize},
                                "+", [self, onAdd] {
                                    if (self) onAdd(self.get());
                                });
        if (engine::Text* plus = ButtonLabel(bar->buttonAdd.get())) plus->SetFontSize(36.f);
    }
    if (energy) {
        // The countdown to the next refill, under the bar while Energy is below its maximum.
        engine::RectTransform* timer = Rect("Regeneration", face, {width / 2, -22}, {width, 36});
        // The component sits on the timer object, which is switched on below, while its Container
        // stays off. On a single object, hiding the text would stop the component as well.
        timer->gameObject()->SetActive(false);
        auto* regeneration = timer->gameObject()->AddComponent<UIResourceRegenerationBar>();
        engine::RectTransform* timerFace = Stretch("Container", timer);
        timerFace->gameObject()->SetActive(false);
        regeneration->Container = timerFace->gameObject();
        regeneration->txtTime = Label("Time", timerFace, {width / 2, 18}, {width, 36}, "", 30.f);
        regeneration->txtTime->SetAlignment(engine::TextAlignment::MiddleCenter);  // under the bar's middle
        regeneration->resourceBar = bar;
        timer->gameObject()->SetActive(true);
    }

    // The canvas fly-in: particles from the screen centre to the icon.
    engine::GameObject* flyIn = engine::GameObject::Create<engine::RectTransform>("ParticleAttraction", rect);
    flyIn->SetActive(false);
    auto* vfx = flyIn->AddComponent<UIResourceBarVFX>();
    auto* particles = flyIn->AddComponent<engine::ParticleImage>();
    // A particle emitted at the end of the 0.4 seconds still lives 0.6, so the effect lasts about
    // one second.
    particles->SetDuration(0.4f);
    particles->SetLifetime(0.6f);
    particles->SetStartColor(look.left);
    vfx->flyInParticles = particles;
    bar->particleAttraction = vfx;
    // Runs while the bar is being built. Only Cash, Diamond and Gold are registered above; for
    // another currency the result of Load is stored as it comes.
    if (balance && balance->Currency())
        bar->particlePrefab =
            engine::Resources::Load<engine::GameObject>(CurrencyParticlePath(balance->Currency()->name()));
    object->SetActive(true);
    return bar;
}

}  // namespace content::screens
