// The script of `vexa play --script`: one command a line, run against the live game through the
// scripted input driver and the event system, as a person would play.
//   press NAME                     tap the centre of the active, interactable object NAME
//   drag X1 Y1 X2 Y2 SECONDS       touch drag between reference-resolution points
//   wait SECONDS                   simulated seconds (at most a day)
//   wait-for NAME [SECONDS]        until NAME is shown (and interactable if it takes presses); 10 s
//   expect NAME TEXT               NAME shows TEXT (\n for a line break)
//   screen                         print the screen dump
//   debug OPTION                   run a debug option, then save as `vexa debug run` does
//   set OPTION VALUE               give a debug option's edit its value (as `vexa debug run --set`)
//   clock +DURATION                move the simulated wall clock on (1d2h30m15s)
//   restart                        quit as on exit and start again on the same data folder
// Blank lines and lines starting with '#' are skipped. A NAME with spaces goes in double quotes.
#pragma once
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/TimeSpan.h"

namespace vexa::app {

class ScriptRunner {
public:
    enum class Verb { Press, Drag, Wait, WaitFor, Expect, Screen, Debug, Set, Clock, Restart, Cloud };

    struct Command {
        int line = 0;
        Verb verb = Verb::Screen;
        std::string text;      // the source line
        std::string name;      // press, wait-for, expect, debug, set
        std::string expected;  // expect; set: the value
        float seconds = 0;     // drag, wait, wait-for
        glm::vec2 from{0.f}, to{0.f};
        engine::TimeSpan span;  // clock
    };

    // Reads every line first, so a bad line stops the script before anything ran; the message
    // names the line.
    static std::optional<std::string> Parse(std::string_view script, std::vector<Command>& out);
    static constexpr float kDefaultWaitForSeconds = 10.f;
    static constexpr float kFrameSeconds = 1.f / 60;
    // The longest wait one line may ask for: a typo must not hold a run for years.
    static constexpr float kMostSeconds = 86400.f;

    // What the runner needs from the program around it.
    struct Host {
        std::function<void(long frames)> step;            // frames of 1/60 s
        std::function<bool(std::string* error)> restart;  // false with the reason
        std::function<bool()> save;                       // optional: writes the save file
    };

    explicit ScriptRunner(Host host) : _host(std::move(host)) {}
    // 0 when every line ran; 1 when one failed: its line number, the reason and the screen dump
    // go to err and nothing after it runs.
    int Run(const std::vector<Command>& commands, std::FILE* out, std::FILE* err);

private:
    // Empty when the command ran, otherwise why it failed.
    std::string Execute(const Command& command, std::FILE* out);
    std::string Press(const std::string& name);
    std::string Drag(const Command& command);
    std::string WaitFor(const std::string& name, float seconds);
    std::string Expect(const std::string& name, const std::string& expected);
    void StepUntilInputIdle();

    Host _host;
};

// "1d2h30m15s", "90s", "1.5h": a positive span; false for anything else.
bool ParseDuration(std::string_view text, engine::TimeSpan& out);

}  // namespace vexa::app
