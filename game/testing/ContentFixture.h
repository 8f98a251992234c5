// A fresh engine, playing, with every table holding the shipped rows, the event bus and the
// log lines of the test.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "game/testing/ShippedDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"

class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() {
        engine::Application::SetIsPlaying(true);
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        log.Clear();
    }
    ~ContentFixture() override { engine::Application::SetIsPlaying(false); }

    // Whether some line of the test contains the text.
    bool Logged(const std::string& text) const { return log.Contains(text); }
    void ClearLog() { log.Clear(); }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
    Vexa::Data::Testing::ShippedDatabase shipped;
};
