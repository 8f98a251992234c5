/*
 * Plays the game in an SDL window, driven by the mouse, a script or the headless player. RunViewer
 * turns the arguments into options, opens a Viewer and calls Frame until a limit, the script's end
 * or a quit request, then prints the report and closes. Frame takes in the window's events, steps
 * the PlaySession once, draws, presents and, if paced, sleeps. Open sets up SDL, window, renderer,
 * painter and session in that order; Close takes the session down first and SDL last. Quit
 * requests travel through engine::Application, which Frame asks both before and after the step.
 */
#include "app/viewer/Viewer.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include "app/Journey.h"
#include "app/PlaySession.h"
#include "app/ScriptRunner.h"
#include "app/viewer/MouseTouch.h"
#include "app/viewer/Painter.h"
#include "app/viewer/Png.h"
#include "content/prefabs/Prefabs.h"
#include "content/scenes/GameContent.h"
#include "content/screens/Screens.h"
#include "game/boot/PlayerDataSo.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Mesh.h"

namespace vexa::app::viewer {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;

constexpr const char* kViewerUsage =
    "usage: vexa play --viewer [--frames N [--screenshot FILE] | --levels N | --script FILE [--clock START]]\n"
    "                          [--seed S] [--data-dir DIR] [--cloud-dir DIR] [--skip-tutorial] [--dev-overlays]\n"
    "  --frames N         quit after N frames (default: play until Escape or the window is closed)\n"
    "  --screenshot FILE  after the frames, write the window to FILE (PNG)\n"
    "  --levels N         watch the headless player play N levels in the window, a line each\n"
    "  --script FILE      watch the commands of FILE play in the window (see vexa play --help); its clock\n"
    "                     lines move the wall clock on, from START or else from the real moment the script\n"
    "                     starts; without them, and with --frames or the mouse, the window plays on the real clock\n"
    "  the mouse is one finger: press, drag and release; Escape quits and saves\n"
    "  the window needs a display: an X11 one (DISPLAY) or a Wayland one (WAYLAND_DISPLAY); without one\n"
    "  it exits at once (exit 1); xvfb-run gives it a virtual X display\n";

// A level that has not ended in this many minutes never will; after the last one the player
// waits for the main screen this long at most.
constexpr long kMostFramesPerLevel = 60L * 60 * 6;
constexpr long kMostFramesToMainMenu = 60L * 60;

// The steady clock, so that a change of the system time can neither stall the pacing nor spoil the
// shown rate.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

}  // namespace

bool Built() { return true; }

// True for SDL's own software renderer, or for an OpenGL driver whose renderer string names a
// known software one. Whatever cannot be told, such as a null renderer or GL without a current
// context, counts as false.
bool RastersOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (name == nullptr) return false;
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, cpu) != nullptr) return true;
    return false;
}

// Takes SDL's own choice first and swaps it for the software renderer if it turns out to be GL on
// the CPU. A driver named in the render hint is not swapped. Null comes back only when the
// software renderer, the last resort, fails too.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (renderer != nullptr && (asked == nullptr || *asked == '\0') && RastersOnTheCpu(renderer)) {
        // A GL drawing on the CPU (xvfb's) costs more a frame than the software renderer, where
        // the painter fills the scene and the panels itself; the window's pixels then go to X
        // straight, not through a GL texture as SDL would show them.
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
            // SDL allows a window one renderer at a time, so the old one must go before the next
            // is made.
            SDL_DestroyRenderer(renderer);
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
        }
    }
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

Viewer::Viewer() = default;
Viewer::~Viewer() { Close(); }

long Viewer::frames() const { return _play && _play->started() ? _play->session().frames() : 0; }

// N frames have N - 1 gaps between them: 61 frames with 2 seconds from first to last give 30.0 a
// second. Fewer than two frames, or no time between them, give 0.0.
std::string Viewer::ShownLine() const {
    const double seconds = _lastShown - _firstShown;
    const double rate = _framesShown > 1 && seconds > 0 ? double(_framesShown - 1) / seconds : 0.0;
    char line[96];
    std::snprintf(line, sizeof line, "frames shown: %ld (%.1f a second)", _framesShown, rate);
    return line;
}

namespace {

// What keeps the window from a display, before SDL is asked; empty when there is one to try.
std::string MissingDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // A driver asked for by name (a test's offscreen or dummy one) is taken as it is.
    if (set("SDL_VIDEODRIVER")) return {};
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (the window needs an X11 or Wayland "
               "display; xvfb-run gives it a virtual one)";
    return {};
}

}  // namespace

// Each failing step undoes the ones before it. Until the window exists that takes SDL_Quit here,
// since Close quits SDL only when there is a window; after that Close does it all. A font or
// sprite file that does not load is reported but does not fail the opening.
bool Viewer::Open(const ViewerOptions& options, std::string* error) {
    if (std::string missing = MissingDisplay(); !missing.empty()) {
        if (error) *error = missing;
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    // Without a display it could reach, SDL falls back to drawing nowhere. The display's own driver
    // is then asked by name once: it reaches a display SDL's first pass missed, or says why not.
    const auto nowhere = [] {
        // With SDL_VIDEODRIVER in the environment, an offscreen or dummy driver is what was asked
        // for and does not count as a failure.
        const char* driver = SDL_GetCurrentVideoDriver();
        return std::getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
               (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    };
    const char* display = std::getenv("DISPLAY");
    const std::string unreached =
        std::string("no display: SDL reached none (DISPLAY=") + (display ? display : "") + ")";
    if (nowhere()) {
        // SDL picks its video driver during init, so it is shut down and started again for the
        // hint to count. A DISPLAY that is not empty leads to x11, otherwise wayland is tried. The
        // hint is reset whatever the outcome, so that it does not bind a later init.
        SDL_Quit();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, display != nullptr && *display != '\0' ? "x11" : "wayland");
        const bool reached = SDL_Init(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!reached) {
            if (error) *error = unreached + ": " + SDL_GetError();
            return false;
        }
    }
    if (nowhere()) {
        if (error)
            *error =
                unreached + " and fell back to its " + SDL_GetCurrentVideoDriver() + " driver, where no window shows";
        SDL_Quit();
        return false;
    }
    SDL_Window* window = SDL_CreateWindow("Vexa", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        if (error) *error = std::string("no window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    _window = window;
    SDL_Renderer* renderer = CreateWindowRenderer(window);
    if (renderer == nullptr) {
        if (error) *error = std::string("no renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    // SDL's own draw calls start with blending off, which would put see-through fills down as
    // solid ones.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    _painter = std::make_unique<Painter>(renderer);
    std::string fontProblem;
    if (!_painter->LoadFont(kFontFile, &fontProblem))
        std::fprintf(stderr, "vexa play: --viewer: %s; texts are left out\n", fontProblem.c_str());
    std::string looksProblem;
    if (!_painter->LoadSpriteLooks((content::DefaultContentDir() / "screens" / "SpritePictures.json").string(),
                                   &looksProblem))
        engine::Debug::LogError("viewer: " + looksProblem + "; sprites are drawn as panels");

    // Combined meshes free their CPU copy on upload; the window draws what the device would hold.
    engine::Mesh::KeepDeviceCopies(true);
    // Started after the mesh setting above, so that any mesh uploaded during the start already
    // keeps its copy.
    _play = std::make_unique<PlaySession>(options.session);
    if (!_play->Start(error)) {
        Close();
        return false;
    }
    if (options.mouse) {
        // A set _mouse also tells HandleEvents to pass the mouse on, and Close to take the input
        // driver out again.
        _mouse = std::make_shared<MouseTouch>();
        engine::Input::SetDriver(_mouse);
    }
    _paced = options.paced;
    _nextFrame = Now();
    return true;
}

void Viewer::HandleEvents() {
    // The game keeps its own screen size; the window shows it scaled to fit and centred.
    // Window points to the game's screen pixels, y up.
    SDL_Renderer* renderer = SDL_GetRenderer(AsWindow(_window));
    int outW = 0, outH = 0, winW = 1, winH = 1;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_GetWindowSize(AsWindow(_window), &winW, &winH);
    const float sw = float(engine::Screen::width()), sh = float(engine::Screen::height());
    // The smaller ratio fits the whole screen, and what is left over becomes two equal bars. A 500
    // by 1000 screen in a 1000 by 1000 output has scale 1, ox 250 and oy 0, so output pixel (500,
    // 250) is game point (250, 750). Points on the bars are passed on unclamped, outside the
    // screen's range.
    const float scale = std::min(float(outW) / sw, float(outH) / sh);
    const float ox = (float(outW) - sw * scale) * 0.5f, oy = (float(outH) - sh * scale) * 0.5f;
    const auto toScreen = [&](int x, int y) {
        // Mouse events come in window points, which can be fewer than the output's pixels on a
        // high-density display. The max keeps a window size of zero from being divided by.
        const float px = float(x) * float(outW) / float(std::max(winW, 1)),
                    py = float(y) * float(outH) / float(std::max(winH, 1));
        return glm::vec2((px - ox) / scale, sh - (py - oy) / scale);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT: engine::Application::Quit(); break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE) engine::Application::Quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (_mouse && e.button.button == SDL_BUTTON_LEFT) _mouse->Press(toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (_mouse) _mouse->Move(toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (_mouse && e.button.button == SDL_BUTTON_LEFT) _mouse->Release(toScreen(e.button.x, e.button.y));
                break;
            default: break;
        }
    }
}

// False tells the caller to stop: no session is running, or a quit was requested. A quit found
// among the events skips the step; one raised by the step itself still gets its frame shown.
bool Viewer::Frame() {
    if (!_play || !_play->started()) return false;
    HandleEvents();
    if (engine::Application::QuitRequested()) return false;
    _play->Step(1);
    // Every frame stepped is drawn and shown.
    Draw();
    SDL_RenderPresent(SDL_GetRenderer(AsWindow(_window)));
    ++_framesShown;
    if (_framesShown == 1) _firstShown = Now();
    _lastShown = Now();
    if (_paced) {
        // The due time moves on by a fixed step, not from the present moment, so a sleep that
        // overruns is made up by shorter ones. A frame 0.1 seconds late keeps its debt, and the
        // next ones skip their sleep until it is paid; at 0.5 seconds late the debt is dropped.
        _nextFrame += kFrameSeconds;
        const double now = Now();
        if (_nextFrame < now - 0.25) _nextFrame = now;  // far behind: do not rush to catch up
        if (_nextFrame > now) std::this_thread::sleep_for(std::chrono::duration<double>(_nextFrame - now));
    }
    return !engine::Application::QuitRequested();
}

void Viewer::Draw() {
    if (_painter) _painter->DrawFrame();
}

// Draws the current state once more without stepping the game, and reads it before presenting,
// because SDL does not keep the back buffer's contents past a present. This extra picture is not
// counted in _framesShown. When the read fails, image already has the new size.
bool Viewer::Capture(RgbaImage& image, std::string* error) {
    SDL_Renderer* renderer = _window ? SDL_GetRenderer(AsWindow(_window)) : nullptr;
    if (renderer == nullptr) {
        if (error) *error = "no window to take";
        return false;
    }
    Draw();
    SDL_GetRendererOutputSize(renderer, &image.width, &image.height);
    image.pixels.assign(std::size_t(image.width) * std::size_t(image.height) * 4, 0);
    // SDL names packed formats from the highest bits down, so on a little-endian machine ABGR8888
    // lies in memory as R, G, B, A, the byte order WritePng gives to libpng. Rows follow each
    // other without padding.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.pixels.data(), image.width * 4) != 0) {
        if (error) *error = std::string("cannot read the window: ") + SDL_GetError();
        return false;
    }
    SDL_RenderPresent(renderer);
    return true;
}

bool Viewer::Screenshot(const std::string& file, std::string* error) {
    RgbaImage image;
    return Capture(image, error) && WritePng(file, image, error);
}

// Can be called twice, or on a viewer that never opened, since it checks for the parts it takes
// down; the destructor relies on this. The session closes while painter and window still exist,
// and the painter goes before the renderer it was built on.
void Viewer::Close() {
    if (_play) {
        _play->Close();
        _play.reset();
    }
    if (_mouse) {
        engine::Input::SetDriver(nullptr);
        _mouse.reset();
    }
    engine::Mesh::KeepDeviceCopies(false);
    _painter.reset();
    if (_window != nullptr) {
        if (SDL_Renderer* renderer = SDL_GetRenderer(AsWindow(_window))) SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(AsWindow(_window));
        _window = nullptr;
        SDL_Quit();
    }
}

// Returns 0 for a good run, 1 when the window, the levels, the screenshot or the save failed, and
// 2 for bad arguments or a script that cannot be read or parsed; otherwise a script's own code is
// passed on. The tutorial and overlay switches are set during parsing, before the session starts.
int RunViewer(const Args& args) {
    ViewerOptions options;
    long frames = -1;
    int levels = 0;
    std::string screenshot, scriptFile;
    std::optional<engine::DateTime> clockStart;
    std::string problem;
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
        if (arg == "--viewer") continue;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kViewerUsage, stdout);
            return 0;
        }
        if (arg == "--skip-tutorial") {
            content::SetSkipTutorial(true);
            continue;
        }
        if (arg == "--dev-overlays") {
            content::screens::SetDeveloperOverlays(true);
            continue;
        }
        // What passes this check takes a value, and the last else below stands for --cloud-dir. An
        // option added here needs a branch of its own there, or its value would end up as the
        // cloud folder.
        if (arg != "--frames" && arg != "--screenshot" && arg != "--seed" && arg != "--data-dir" &&
            arg != "--cloud-dir" && arg != "--levels" && arg != "--script" && arg != "--clock") {
            problem = "'" + arg + "' does not go with --viewer";
            break;
        }
        if (value == nullptr || value->empty()) {
            problem = arg + " needs a value";
            break;
        }
        ++i;
        if (arg == "--frames") {
            // from_chars stops at the first character that does not fit, so p must have reached
            // the end: "12x" reads as 12 and is still refused. The seed and the levels are checked
            // the same way.
            auto [p, ec] = std::from_chars(value->data(), value->data() + value->size(), frames);
            if (ec != std::errc{} || p != value->data() + value->size() || frames < 1)
                problem = "--frames needs a whole number of frames, 1 or more";
        } else if (arg == "--seed") {
            auto [p, ec] = std::from_chars(value->data(), value->data() + value->size(), options.session.seed);
            if (ec != std::errc{} || p != value->data() + value->size()) problem = "--seed needs a whole number";
        } else if (arg == "--levels") {
            auto [p, ec] = std::from_chars(value->data(), value->data() + value->size(), levels);
            if (ec != std::errc{} || p != value->data() + value->size() || levels < 1 || levels > 100000)
                problem = "--levels needs a whole number of levels, from 1 to 100000";
        } else if (arg == "--script") {
            scriptFile = *value;
        } else if (arg == "--clock") {
            engine::DateTime start;
            if (!engine::DateTime::TryParse(*value, start)) {
                problem = "--clock needs an ISO date-time, such as 2026-01-05T09:00:00Z";
            } else {
                // A moment without an offset is read as UTC; one with an offset becomes UTC.
                if (start.Kind() == engine::DateTimeKind::Unspecified)
                    start = engine::DateTime(start.Ticks(), engine::DateTimeKind::Utc);
                clockStart = start.ToUniversalTime();
            }
        } else if (arg == "--screenshot") {
            screenshot = *value;
        } else if (arg == "--data-dir") {
            options.session.dataDir = *value;
        } else {
            options.session.cloudDir = *value;
        }
    }
    if (problem.empty() && !screenshot.empty() && frames < 0)
        problem = "--screenshot needs --frames: the frames to play first";
    // Each mode given adds 1: --frames 10 with --levels 2 makes 2 and is refused.
    if (problem.empty() && int(frames >= 0) + int(levels > 0) + int(!scriptFile.empty()) > 1)
        problem = "--frames, --levels and --script go alone";
    if (problem.empty() && clockStart && scriptFile.empty()) problem = "--clock goes with --script only";
    if (!problem.empty()) {
        std::fprintf(stderr, "vexa play: %s\n\n%s", problem.c_str(), kViewerUsage);
        return 2;
    }
    std::vector<ScriptRunner::Command> commands;
    if (!scriptFile.empty()) {
        std::string text;
        if (scriptFile == "-") {
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        } else {
            std::ifstream in(scriptFile, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "vexa play: cannot read the script '%s'\n", scriptFile.c_str());
                return 2;
            }
            std::ostringstream all;
            all << in.rdbuf();
            text = all.str();
        }
        // Parsed before the window opens, so a script with a mistake ends here without one.
        if (auto parseProblem = ScriptRunner::Parse(text, commands)) {
            std::fprintf(stderr, "vexa play: %s\n", parseProblem->c_str());
            return 2;
        }
        // A script that moves the clock plays on a simulated one, as headless with --clock. Without
        // START it sets off from the real moment; the paced frames then keep it on real time, so it
        // reads as the real clock carried on by what the clock lines add.
        const bool movesClock = std::any_of(commands.begin(), commands.end(), [](const ScriptRunner::Command& c) {
            return c.verb == ScriptRunner::Verb::Clock;
        });
        if (movesClock && !clockStart) {
            // The real clock is switched on before UtcNow is read, so that the start is the real
            // moment.
            engine::Clock::UseRealClock(true);
            clockStart = engine::Clock::UtcNow();
        }
    }
    // The headless player drives the window: its hands, not the mouse; a seed plays the same journey.
    options.mouse = levels == 0 && scriptFile.empty();
    // A script may run debug options, in the window as headless: it plays as the tester's device.
    options.session.debugUser = !scriptFile.empty();
    if (levels > 0) options.session.clockStart = engine::Clock::DefaultStart();
    if (clockStart) options.session.clockStart = clockStart;

    Viewer viewer;
    std::string error;
    if (!viewer.Open(options, &error)) {
        std::fprintf(stderr, "vexa play: --viewer: %s\n", error.c_str());
        return 1;
    }
    std::printf("data folder: %s\n", engine::Application::persistentDataPath().c_str());
    int code = 0;
    if (levels > 0) {
        Journey journey([](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
        // The journey is updated through this event, so the loops below only need to call Frame.
        // Declared after journey, the subscription is also let go before it when the scope ends.
        engine::ScopedSubscription perFrame =
            viewer.play().FrameStepped.SubscribeScoped([&](long) { journey.Update(); });
        // One budget for all levels together: 3 levels get 3 * 21600 = 64800 frames, and a quick
        // level leaves more for a slow one.
        const long most = long(levels) * kMostFramesPerLevel;
        while (journey.levelsEnded() < levels && viewer.frames() < most && viewer.Frame()) {}
        const bool finished = journey.levelsEnded() >= levels;
        // The journey goes on being updated until the session reports the main menu, for at most
        // 3600 frames, a minute at full speed. Running out of them here does not change the exit
        // code.
        for (long i = 0; finished && i < kMostFramesToMainMenu &&
                         viewer.play().session().GameStateName() != "MainMenu" && viewer.Frame();
             ++i) {}
        perFrame.Reset();
        std::printf("%s\n", journey.Summary().c_str());
        // Closing the window early is no failure; only a run that stopped short without a quit
        // request gets code 1.
        if (!finished && !engine::Application::QuitRequested()) {
            std::fprintf(stderr, "vexa play: the autoplayer stopped: %d of %d levels ended\n", journey.levelsEnded(),
                         levels);
            code = 1;
        }
    } else if (!commands.empty()) {
        // The runner reaches the window through three callbacks: step frames, restart the session,
        // save. Frames go through Frame, so what a script waits for is drawn, paced and cut short
        // by a quit.
        ScriptRunner runner({[&](long n) {
                                 for (long i = 0; i < n && viewer.Frame(); ++i) {}
                             },
                             [&](std::string* why) { return viewer.play().Restart(why); },
                             [&] {
                                 return GameSession::SaveOnceAllowed(
                                     [&](long n) {
                                         for (long i = 0; i < n && viewer.Frame(); ++i) {}
                                     },
                                     GameSession::kMostFramesToSave);
                             }});
        code = runner.Run(commands, stdout, stderr);
        // With no started session left after the script there is nothing to report on, so the
        // viewer closes here, and a 0 from the runner becomes 1.
        if (!viewer.play().started()) {
            viewer.Close();
            return code != 0 ? code : 1;
        }
    } else {
        // The limit is checked before Frame, so no frame is played beyond it. Without --frames the
        // loop runs until Frame returns false.
        while ((frames < 0 || viewer.frames() < frames) && viewer.Frame()) {}
    }
    // No picture is taken after a quit. A screenshot that fails sets the code, but the report and
    // the close still follow.
    if (!screenshot.empty() && !engine::Application::QuitRequested()) {
        if (viewer.Screenshot(screenshot, &error)) {
            std::printf("screenshot: %s\n", screenshot.c_str());
        } else {
            std::fprintf(stderr, "vexa play: --viewer: %s\n", error.c_str());
            code = 1;
        }
    }
    viewer.play().PrintReport(stdout);
    std::printf("%s\n", viewer.ShownLine().c_str());
    // Read before the close: the close releases the save's counters with everything else. As
    // headless, a session that had nothing to save since its last restart is no fault.
    const std::string saveProblem = Vexa::Core::Data::PlayerDataSo::SavesWritten() == 0
                                        ? Vexa::Core::Data::PlayerDataSo::LastSaveProblem()
                                        : std::string();
    viewer.Close();
    // A failed save outweighs the result so far: a run that reached this point with code 0 still
    // ends with 1.
    if (!saveProblem.empty()) {
        std::fprintf(stderr, "vexa play: no save could be written: %s\n", saveProblem.c_str());
        return 1;
    }
    return code;
}

}  // namespace vexa::app::viewer
