// Base of every full screen, with T the screen class itself: one instance per type reached
// through Instance(), and a safe area raised while a banner ad is both loaded and shown.
#pragma once
#include "core/EventListener.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "ui/framework/UIBannerHooks.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/UIInstanceLookup.h"
#include "ui/framework/UIPopup.h"
#include "ui/framework/UISafeArea.h"

namespace Vexa::UI::Core::Components::Screen {

template <typename T>
class UIScreen : public Element::UIElement, public UIInstanceLookup<T> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override {
        UIElement::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
        // The banner may have changed while the screen was disabled and its listeners stopped, so
        // the inset is worked out again on each show.
        UpdateSafeArea(nullptr);
    }
    virtual void UpdateSafeArea(const Vexa::Core::EventPayload*) {
        if (!safeArea) return;
        const UIBannerState banner = UIBannerState::Current();
        // The live banner state and both authored flags must all hold; if one fails, the height
        // goes back to 0 through the virtual restore, so an override of that is honoured here too.
        if (banner.isBannerLoaded && banner.isBannerShown && updateSafeAreaOnBannerLoaded && safeZoneActive)
            safeArea->SetBannerHeight(Popup::kBannerHeight);
        else RestoreDefaultSafeArea(nullptr);
    }
    virtual void RestoreDefaultSafeArea(const Vexa::Core::EventPayload*) {
        if (safeArea) safeArea->SetBannerHeight(0);
    }

    // Authored values; the base does not use the three containers.
    bool safeZoneActive = true;
    bool updateSafeAreaOnBannerLoaded = true;
    engine::Ref<engine::GameObject> backgroundContainer, overlayContainer, contentContainer;
    engine::Ref<UISafeArea> safeArea;

    void Awake() override {
        UIElement::Awake();
        InitializeSingleton();
    }
    void OnEnable() override {
        UIElement::OnEnable();
        // The flag is read here once per enable: turning it on later starts no listeners until the
        // next OnEnable().
        if (!updateSafeAreaOnBannerLoaded) return;
        UpdateSafeArea(nullptr);
        _banner.Start([this] { UpdateSafeArea(nullptr); }, [this] { RestoreDefaultSafeArea(nullptr); });
    }
    void OnDisable() override {
        UIElement::OnDisable();
        // The callbacks hold a raw this, so they must not outlast the enabled period.
        _banner.Stop();
    }

protected:
    // The cast is valid only if T itself derives from UIScreen<T>.
    virtual void InitializeSingleton() { UIInstanceLookup<T>::TakeInstance(static_cast<T*>(this)); }
    void Init() override {
        UIElement::Init();
        if (safeArea) {
            // Disabling the component ends its per-frame Apply(), but the update below still
            // applies the anchors once, because SetBannerHeight() works on a disabled component.
            safeArea->SetEnabled(safeZoneActive);
            UpdateSafeArea(nullptr);
        }
    }

private:
    UIBannerListeners _banner;
};

}  // namespace Vexa::UI::Core::Components::Screen
