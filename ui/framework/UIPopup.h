// Base of every popup, with T the popup class itself: one instance per type reached through
// Instance(), a close button that appears closeButtonDelay seconds of game time after a show,
// a background tap that closes it, and a safe area raised while a banner ad is loaded.
#pragma once
#include "core/EventListener.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/FingerDown.h"
#include "platform/sdk/Haptics.h"
#include "ui/framework/UIBannerHooks.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/UIInstanceLookup.h"
#include "ui/framework/UISafeArea.h"

namespace Vexa::UI::Core::Components::Popup {

// The banner height the safe area makes room for, in screen pixels.
inline constexpr float kBannerHeight = 168.f;

template <typename T>
class UIPopup : public Element::UIElement, public UIInstanceLookup<T> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override {
        UIElement::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
        if (isCloseable) {
            if (closeButtonDelay > 0) {
                isCloseActive = false;
                if (buttonClose) buttonClose->Hide(false);
                if (gameObject()->activeInHierarchy()) StartCoroutine(DOUnlockClose(_withFeedbacks));
            } else {
                if (buttonClose) buttonClose->Show(true);
                isCloseActive = true;
            }
        }
        UpdateSafeArea(nullptr);
    }

    // Fills the popup's content; popups that rely on it call it themselves.
    virtual void Initialize() = 0;
    virtual void OnButtonCloseClick() { Hide(true); }
    // Closes with a light haptic once the close lock is open; the finger is ignored. Once the
    // popup has begun to hide, a tap waits for that hide (and what follows it) to end.
    virtual void OnClickBackground(engine::Finger&) {
        if (!isCloseActive || !IsVisible()) return;
        sdk::Haptics::Generate(sdk::HapticPreset::LightImpact, 0.1f);
        OnButtonCloseClick();
    }
    virtual void UpdateSafeArea(const Vexa::Core::EventPayload*) {
        if (!safeArea) return;
        if (UIBannerState::Current().isBannerLoaded && updateSafeAreaOnBannerLoaded && safeZoneActive)
            safeArea->SetBannerHeight(kBannerHeight);
        else RestoreDefaultSafeArea(nullptr);
    }
    virtual void RestoreDefaultSafeArea(const Vexa::Core::EventPayload*) {
        if (safeArea) safeArea->SetBannerHeight(0);
    }

    bool IsCloseActive() const { return isCloseActive; }

    // Authored values.
    bool safeZoneActive = true;
    bool updateSafeAreaOnBannerLoaded = true;
    engine::Ref<UISafeArea> safeArea;
    bool isCloseable = true;
    float closeButtonDelay = 0.5f;  // seconds of game time the close button stays hidden
    engine::Ref<Button::UIButton> buttonClose;
    engine::Ref<engine::Image> imgBackground;  // tapped through a FingerDown on its object
    engine::Ref<engine::RectTransform> contentContainer;

    void Awake() override {
        UIElement::Awake();
        InitializeSingleton();
    }
    void OnEnable() override {
        UIElement::OnEnable();
        if (isCloseable) {
            if (buttonClose)
                _closeSubscription = buttonClose->OnClickedEvent.SubscribeScoped([this] { OnButtonCloseClick(); });
            if (engine::FingerDown* finger =
                    imgBackground ? imgBackground->template GetComponent<engine::FingerDown>() : nullptr)
                _backgroundSubscription =
                    finger->onFinger.SubscribeScoped([this](engine::Finger& f) { OnClickBackground(f); });
        }
        if (updateSafeAreaOnBannerLoaded)
            _banner.Start([this] { UpdateSafeArea(nullptr); }, [this] { RestoreDefaultSafeArea(nullptr); });
    }
    void OnDisable() override {
        UIElement::OnDisable();
        _closeSubscription.Reset();
        _backgroundSubscription.Reset();
        _banner.Stop();
    }

protected:
    virtual void InitializeSingleton() { UIInstanceLookup<T>::TakeInstance(static_cast<T*>(this)); }
    void Init() override {
        UIElement::Init();
        if (safeArea) {
            safeArea->SetEnabled(safeZoneActive);
            UpdateSafeArea(nullptr);
        }
    }
    // Waits the delay in scaled game time, then opens the close lock.
    virtual engine::Routine DOUnlockClose(bool _withFeedbacks) {
        co_yield engine::WaitForSeconds(closeButtonDelay);
        if (buttonClose) buttonClose->Show(_withFeedbacks);
        isCloseActive = true;
    }

    bool isCloseActive = false;

private:
    engine::ScopedSubscription _closeSubscription, _backgroundSubscription;
    UIBannerListeners _banner;
};

}  // namespace Vexa::UI::Core::Components::Popup
