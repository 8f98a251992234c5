// A behaviour that writes "name:Hook" into a shared journal for every hook it receives.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace engine::test {

using Journal = std::vector<std::string>;

// Turns the order of hook calls into a list of strings that a test can compare whole. Several
// recorders may share one journal, and their labels tell them apart. The journal is borrowed: it
// is written through without a null check and is not freed here.
class HookRecorder : public Behaviour {
public:
    HookRecorder(Journal* journal, std::string label) : _journal(journal), _label(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }

    // The copy writes to the same journal with a quote mark added to its label, so "gun" gives
    // "gun':Awake".
    std::unique_ptr<Component> Clone() const override { return std::make_unique<HookRecorder>(_journal, _label + "'"); }

private:
    void Note(const char* hook) { _journal->push_back(_label + ":" + hook); }
    Journal* _journal;
    std::string _label;
};

}  // namespace engine::test
