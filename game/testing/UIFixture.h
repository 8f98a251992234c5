// The boot fixture for the framework's tests, with sound and haptic managers that know the
// button click and players with one clip.
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "animation/ZelvoPlayer.h"
#include "animation/tests/ZelvoTestSupport.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/testing/BootFixture.h"
#include "platform/canvas/RectTransform.h"

namespace ui_test {

using Qd::Zelvo::Runtime::ZelvoPlayer;
using Vexa::Game::Managers::HapticManager;
using Vexa::Game::Managers::SoundManager;
using Vexa::Game::Managers::SoundType;

class UIFixture : public BootFixture {
protected:
    UIFixture() {
        sounds = engine::GameObject::Create("SoundManager")
                     ->AddComponent<SoundManager>(std::vector<SoundManager::SoundData>{
                         {SoundType::UIButtonClick, engine::Ref<engine::AudioClip>(&click), 1.f, false, 0.f}});
        haptics = engine::GameObject::Create("HapticManager")
                      ->AddComponent<HapticManager>(std::vector<HapticManager::HapticData>{
                          {SoundType::UIButtonClick, sdk::HapticPreset::MediumImpact}});
        log.Clear();
    }

    // T on a new inactive object (so authored values can be set before it wakes); Wake() it.
    template <typename T>
    T* Make(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name, parent);
        go->SetActive(false);
        return go->AddComponent<T>();
    }
    template <typename T>
    static T* Wake(T* component) {
        component->gameObject()->SetActive(true);
        return component;
    }
    // A player of duration seconds with one clip, on an object of its own below parent.
    static ZelvoPlayer* Player(engine::Transform* parent, float duration, const std::string& name = "Fb") {
        auto* player = engine::GameObject::Create(name, parent)->AddComponent<ZelvoPlayer>();
        player->SetTimelineDuration(duration);
        player->AddClip(std::make_shared<Qd::Zelvo::Testing::RecordingClip>(nullptr, 0.f, duration));
        return player;
    }
    // The click sounds played on the shared one-shot source so far.
    std::size_t ClickSounds() const {
        return Qd::Qd_SoundManager::Instance()->SharedAudioSource()->playingOneShots().size();
    }
    static std::size_t HapticCount() { return sdk::Haptics::records().size(); }

    engine::AudioClip click{"click", 5.f};  // long enough to stay listed as playing
    SoundManager* sounds = nullptr;
    HapticManager* haptics = nullptr;
};

}  // namespace ui_test
