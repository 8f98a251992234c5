// The screen that covers start-up: a progress bar fed by OnInitProgress and a version line with
// the build number and, once applied, the remote-configuration version.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/EventListener.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIScreen.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Vexa::UI::Core::Components {
class UISlider;
}

namespace Vexa::Game::UI {

class UIScreenSplash final : public Vexa::UI::Core::Components::Screen::UIScreen<UIScreenSplash> {
public:
    // "v{0} ({1})" with the clean version and the build number, plus "\nRC: <version>" when a
    // remote configuration version is applied.
    std::string BuildVersionLine() const;
    // The application version up to a "(" that is not its first character, trimmed.
    static std::string CleanVersion(std::string_view version);
    // The build number where the platform reports one; this build has no Android bridge, so
    // it is the short build id: "DEV" for an empty identifier, else at most its first 8 characters.
    static std::string BuildNumber();
    static std::string ShortBuildId(std::string_view buildId);

    // Scene values; each may be empty.
    engine::Ref<engine::Animator> SpriteAnimator;
    engine::Ref<engine::Text> versionText;
    engine::Ref<Vexa::UI::Core::Components::UISlider> progressSlider;
    std::string versionFormat = "v{0} ({1})";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleInitProgress(const Vexa::Core::EventPayload* payload);
    void RefreshVersionText();

    engine::ScopedSubscription _progressListening;
};

}  // namespace Vexa::Game::UI
