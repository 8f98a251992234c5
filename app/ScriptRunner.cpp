/*
 * Turns script text into a list of checked commands, then plays them in order against the running
 * game. Parse cuts each line into words, picks the verb and stores its names and numbers in a
 * Command, so that execution reads no script text. Run hands each Command to Execute, which
 * returns an empty string for success or the reason for failure, and the first reason ends the
 * run. Taps and drags are only queued in the scripted input driver; they reach the game as the
 * host's step callback runs frames. Objects are looked up by name for each command, so no pointer
 * outlives a command or a restart.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>

#include "app/Commands.h"
#include "app/UiTree.h"
#include "platform/canvas/EventSystem.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdk/CloudSave.h"
#include "platform/sdk/DebugPanel.h"

namespace vexa::app {
namespace {

// A line split into words; a word in double quotes may hold spaces (\", \\ and \n inside).
struct Words {
    std::vector<std::string> words;
    // Parse cuts the raw line at one of these to take expect's text with its spacing intact.
    std::vector<std::size_t> ends;  // where each word ends in the line
};

// Walks the line once and appends to out. Only a quote that begins a word opens a quoted one: a"b
// stays as written, while "a"b gives the two words a and b, since the closing quote ends the word.
// An empty pair of quotes still counts as a word.
bool Split(std::string_view line, Words& out, std::string& problem) {
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) return true;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            for (; i < line.size(); ++i) {
                // A backslash at the very end of the line is kept as a plain character, so the
                // read stays inside the line.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    ++i;
                    word += line[i] == 'n' ? '\n' : line[i];
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i];
                }
            }
            if (!closed) return problem = "a quote is not closed", false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        out.words.push_back(std::move(word));
        out.ends.push_back(i);
    }
}

bool ParseFloat(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops after the leading number, so 12abc is caught by ptr; it also accepts inf
    // and nan, which only isfinite turns away.
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

// The text after the name: as written, or unquoted when it is one quoted word; \n breaks lines.
std::string ExpectedText(std::string_view rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    std::string raw(rest);
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        Words words;
        std::string problem;
        // Text such as "a" and "b" also begins and ends with quotes; it fails the one-word test
        // and keeps them.
        if (Split(raw, words, problem) && words.words.size() == 1) return words.words[0];
    }
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += raw[i];
        }
    }
    return out;
}

// Rounds up to whole frames, less a small allowance for float error: 0.5 s is 30 frames and not
// 31, while 0.02 s (1.2 frames) becomes 2. 0 s gives 0.
long FramesFor(float seconds) { return static_cast<long>(std::ceil(seconds / ScriptRunner::kFrameSeconds - 1e-3)); }

std::string SecondsText(float seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g s", seconds);
    return buffer;
}

}  // namespace

// Adds up number-and-unit pairs, in any order and with repeats: 1d2h30m is 86400 + 7200 + 1800 =
// 95400 seconds. A number without a unit, a unit without a number and an exponent such as 1e3s are
// refused.
bool ParseDuration(std::string_view text, engine::TimeSpan& out) {
    if (text.empty()) return false;
    double seconds = 0;
    while (!text.empty()) {
        std::size_t n = 0;
        while (n < text.size() && (std::isdigit(static_cast<unsigned char>(text[n])) || text[n] == '.')) ++n;
        if (n == 0 || n == text.size()) return false;
        double value = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + n, value);
        // The scan above gathers all of 1.2.3, but the number ends at the second dot, so ptr stops
        // short.
        if (ec != std::errc{} || ptr != text.data() + n) return false;
        switch (text[n]) {
            case 'd': seconds += value * 86400; break;
            case 'h': seconds += value * 3600; break;
            case 'm': seconds += value * 60; break;
            case 's': seconds += value; break;
            default: return false;
        }
        text.remove_prefix(n + 1);
    }
    // Ten thousand years is past any clock the game reads.
    if (!(seconds > 0) || seconds > 3.15e11) return false;
    out = engine::TimeSpan::FromSeconds(seconds);
    // A positive amount can still be too small to make a single tick.
    return out.Ticks() > 0;
}

// Returns nullopt when the whole script was read. With a message, out still holds the commands
// before the bad line, which are not to be run.
std::optional<std::string> ScriptRunner::Parse(std::string_view script, std::vector<Command>& out) {
    int number = 0;
    for (std::size_t pos = 0; pos < script.size();) {
        const std::size_t eol = script.find('\n', pos);
        std::string_view line = script.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? script.size() : eol + 1;
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the script.
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);

        if (const auto first = line.find_first_not_of(" \t"); first == std::string_view::npos || line[first] == '#')
            continue;
        Words w;
        std::string problem;
        const auto fail = [&](const std::string& why) {
            return "script line " + std::to_string(number) + ": " + why + " (" + std::string(line) + ")";
        };
        // The whole line is split, expect's free text included, so a word there that begins with a
        // quote has to be closed too.
        if (!Split(line, w, problem)) return fail(problem);
        Command c;
        c.line = number;
        c.text = std::string(line);
        // There is a first word, because blank lines were skipped above.
        const std::string& verb = w.words[0];
        const std::size_t args = w.words.size() - 1;
        // Stores into c.seconds as it checks. The index is not checked here, so callers test args
        // first.
        const auto seconds = [&](std::size_t index, bool positive) {
            return ParseFloat(w.words[index], c.seconds) && (positive ? c.seconds > 0 : c.seconds >= 0) &&
                   c.seconds <= kMostSeconds;
        };
        if (verb == "press" || verb == "debug") {
            if (args != 1)
                return fail(verb + " needs one " + (verb == "press" ? "NAME" : "OPTION") +
                            " (quote a name with spaces)");
            c.verb = verb == "press" ? Verb::Press : Verb::Debug;
            c.name = w.words[1];
        } else if (verb == "set") {
            if (args != 2) return fail("set needs OPTION VALUE (quote either with spaces)");
            c.verb = Verb::Set;
            c.name = w.words[1];
            c.expected = w.words[2];
        } else if (verb == "drag") {
            if (args != 5 || !ParseFloat(w.words[1], c.from.x) || !ParseFloat(w.words[2], c.from.y) ||
                !ParseFloat(w.words[3], c.to.x) || !ParseFloat(w.words[4], c.to.y) || !seconds(5, true))
                return fail("drag needs X1 Y1 X2 Y2 SECONDS, SECONDS more than 0 and at most a day");
            c.verb = Verb::Drag;
        } else if (verb == "wait") {
            if (args != 1 || !seconds(1, false)) return fail("wait needs SECONDS, 0 to a day (86400)");
            c.verb = Verb::Wait;
        } else if (verb == "wait-for") {
            if (args < 1 || args > 2) return fail("wait-for needs NAME [SECONDS]");
            c.verb = Verb::WaitFor;
            c.name = w.words[1];
            // Set before the optional argument is read, which overwrites it.
            c.seconds = kDefaultWaitForSeconds;
            if (args == 2 && !seconds(2, true)) return fail("wait-for needs SECONDS, more than 0 and at most a day");
        } else if (verb == "expect") {
            if (args < 1) return fail("expect needs NAME TEXT");
            c.verb = Verb::Expect;
            c.name = w.words[1];
            // Taken from the raw line, as joining w.words would lose the spacing and any inner
            // quotes. With no TEXT the expected text is empty, which an object showing no text
            // meets.
            c.expected = ExpectedText(line.substr(w.ends[1]));
        } else if (verb == "screen" || verb == "restart") {
            if (args != 0) return fail(verb + " takes nothing after it");
            c.verb = verb == "screen" ? Verb::Screen : Verb::Restart;
        } else if (verb == "clock") {
            if (args != 1 || w.words[1].rfind('+', 0) != 0 ||
                !ParseDuration(std::string_view(w.words[1]).substr(1), c.span))
                return fail("clock needs +DURATION, such as +2h or +1d12h30m");
            c.verb = Verb::Clock;
        } else if (verb == "cloud") {
            if (args != 1 || (w.words[1] != "signed-out" && w.words[1] != "signed-in"))
                return fail("cloud needs signed-out or signed-in");
            c.verb = Verb::Cloud;
            c.name = w.words[1];
        } else {
            return fail("unknown command '" + verb + "'");
        }
        out.push_back(std::move(c));
    }
    return std::nullopt;
}

int ScriptRunner::Run(const std::vector<Command>& commands, std::FILE* out, std::FILE* err) {
    for (const Command& command : commands) {
        const std::string problem = Execute(command, out);
        if (problem.empty()) continue;
        // Flushed first so that earlier output comes before the error when both go to one
        // terminal.
        std::fflush(out);
        std::fprintf(err, "vexa play: script line %d: %s: %s\non screen:\n%s", command.line, command.text.c_str(),
                     problem.c_str(), UiTree::Dump().c_str());
        return 1;
    }
    return 0;
}

std::string ScriptRunner::Execute(const Command& c, std::FILE* out) {
    switch (c.verb) {
        case Verb::Press: return Press(c.name);
        case Verb::Drag: return Drag(c);
        case Verb::Wait: _host.step(FramesFor(c.seconds)); return {};
        case Verb::WaitFor: return WaitFor(c.name, c.seconds);
        case Verb::Expect: return Expect(c.name, c.expected);
        case Verb::Screen: std::fputs(UiTree::Dump().c_str(), out); return {};
        case Verb::Debug: {
            std::string message, refusal;
            // As `vexa debug run`: two frames for the option's effects, then the save keeps them.
            if (!RunDebugOption(c.name, &message, &refusal, [&] { _host.step(2); })) return message;
            if (refusal.empty()) std::fprintf(out, "%s\n", message.c_str());
            // The save is written even after a refusal, and a failed write is reported ahead of
            // the refusal. A host without a save callback skips this step.
            if (_host.save && !_host.save()) return "the save file could not be written";
            if (!refusal.empty()) return "the option failed: " + refusal;
            return {};
        }
        case Verb::Set: {
            std::string message;
            if (!sdk::DebugPanel::Set(c.name, c.expected, &message)) return message;
            std::fprintf(out, "%s\n", message.c_str());
            return {};
        }
        case Verb::Clock:
            if (engine::Clock::IsReal()) return "the real wall clock cannot be moved; start with --clock";
            // Compared with the maximum less the span, so that no sum past the maximum is formed.
            // Parse lets only positive spans through, so the subtraction cannot overflow.
            if (engine::Clock::UtcNow().Ticks() > engine::DateTime::MaxTicks - c.span.Ticks())
                return "that moves the clock past the end of the year 9999";
            engine::Clock::Advance(c.span);
            return {};
        case Verb::Cloud:
            // Parse lets only two words through, so anything but signed-out means signed-in.
            if (!sdk::CloudSave::SetSignedOutStart(c.name == "signed-out"))
                return "the cloud account could not be written in " + sdk::CloudSave::Folder();
            return {};
        case Verb::Restart: {
            std::string error;
            if (!_host.restart(&error)) return "the restart failed: " + error;
            return {};
        }
    }
    // Every Verb returns from the switch; only a value outside the enum gets here.
    return "unknown command";
}

// The checks run from the plainest cause to the subtlest, so the message names the first that
// applies: missing or inactive, takes no presses, not interactable, then out of reach. Among
// objects of one name, Find prefers an interactable one that takes presses.
std::string ScriptRunner::Press(const std::string& name) {
    const UiTree::Lookup found = UiTree::Find(name, true);
    if (found.object == nullptr)
        return found.anyNamed ? "'" + name + "' is not active" : "no UI object is named '" + name + "'";
    engine::GameObject* go = found.object;
    if (!UiTree::TakesPresses(go)) return "'" + name + "' takes no presses";
    if (!UiTree::IsInteractable(go)) return "'" + name + "' is not interactable";
    if (engine::EventSystem::current() == nullptr) return "no event system is running, so nothing can be pressed";
    // A card out of reach down a scroll view is dragged into view first, as a player does.
    for (int drags = 0; drags < 8 && !UiTree::PressProblem(go).empty() && UiTree::DragIntoView(go); ++drags)
        StepUntilInputIdle();
    // Asked again because the drags may have ended at the limit of 8 or with nothing left to
    // scroll. It also refuses an object without a RectTransform, which the static_cast below
    // relies on.
    if (std::string covered = UiTree::PressProblem(go); !covered.empty()) return covered;
    engine::Input::scripted().Tap(static_cast<const engine::RectTransform*>(go->transform()));
    // Tap only queues input; without these frames the next command would run before the game had
    // read it.
    StepUntilInputIdle();
    return {};
}

std::string ScriptRunner::Drag(const Command& c) {
    // Script points are on a 1080 by 1920 screen: on one of 540 by 960, the point 1080 1920
    // becomes 540 960. At least one frame is used, since a time such as 0.00001 s comes to 0
    // frames.
    engine::Input::scripted().Drag(UiTree::ToScreen(c.from), UiTree::ToScreen(c.to),
                                   static_cast<int>(std::max(1L, FramesFor(c.seconds))));
    StepUntilInputIdle();
    return {};
}

void ScriptRunner::StepUntilInputIdle() {
    // Each queued input frame is read at the start of one game frame.
    const long frames = engine::Input::scripted().queuedFrames();
    if (frames > 0) _host.step(frames);
}

std::string ScriptRunner::WaitFor(const std::string& name, float seconds) {
    const auto ready = [&] {
        const UiTree::Lookup found = UiTree::Find(name, true);
        // An object that takes no presses, such as a plain label, is ready as soon as it is
        // active.
        return found.object != nullptr && (!UiTree::TakesPresses(found.object) || UiTree::IsInteractable(found.object));
    };
    // The limit is simulated time counted in frames: 10 s allows up to 600. The state is checked
    // before each step, so an object already shown costs no frame, and once more after the last.
    const long frames = FramesFor(seconds);
    for (long i = 0; i < frames && !ready(); ++i) _host.step(1);
    if (ready()) return {};
    return "'" + name + "' was not shown within " + SecondsText(seconds);
}

std::string ScriptRunner::Expect(const std::string& name, const std::string& expected) {
    // With false, the first active object of that name in dump order is read, whether or not it
    // can be pressed.
    const UiTree::Lookup found = UiTree::Find(name, false);
    if (found.object == nullptr)
        return found.anyNamed ? "'" + name + "' is not active" : "no UI object is named '" + name + "'";
    const std::string shown = UiTree::ShownText(found.object);
    // The match is exact: case, spaces and line breaks count.
    if (shown == expected) return {};
    // Line breaks are written as \n so that each text stays on one line of the error.
    const auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (char ch : text) out += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        return out + "\"";
    };
    return "'" + name + "' shows " + quoted(shown) + ", not " + quoted(expected);
}

}  // namespace vexa::app
