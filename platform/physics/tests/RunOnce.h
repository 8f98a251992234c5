// A behaviour that runs a job once, in the next Update or FixedUpdate pass, so a test can change
// and query the world inside a frame phase as game code does.
#pragma once
#include <functional>
#include <utility>

#include "platform/engine/Behaviour.h"

namespace engine::testing {

class RunOnce : public Behaviour {
public:
    std::function<void()> inUpdate;
    std::function<void()> inFixedUpdate;
    void Update() override { Run(inUpdate); }
    void FixedUpdate() override { Run(inFixedUpdate); }

private:
    static void Run(std::function<void()>& job) {
        if (!job) return;
        const std::function<void()> run = std::move(job);
        job = nullptr;
        run();
    }
};

}  // namespace engine::testing
