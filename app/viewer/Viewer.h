// vexa play --viewer: the game in a desktop window. The scene is drawn from the rendering data
// through the game's camera, the canvas on top; the mouse is one touch through the same input
// path as the scripted driver; Escape or closing the window quits as the game's exit does.
#pragma once
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/GameSession.h"

namespace vexa::app {
class PlaySession;
}

namespace vexa::app::viewer {

// False when the program was built without SDL2 (then --viewer says so).
bool Built();

// Runs `vexa play --viewer [options]`; the process exit code.
int RunViewer(const Args& args);

#ifdef VEXA_HAS_VIEWER
}  // namespace vexa::app::viewer
struct SDL_Window;
struct SDL_Renderer;
namespace vexa::app::viewer {

// Whether the renderer fills its triangles on the CPU: SDL's software renderer, or an OpenGL one
// whose driver rasterizes in software (Mesa's llvmpipe, as under xvfb).
bool RastersOnTheCpu(SDL_Renderer* renderer);
// The window's renderer: the one SDL_RENDER_DRIVER names when set; else the first that works,
// but the software renderer in place of an OpenGL one that rasterizes on the CPU.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window);

class MouseTouch;
class Painter;
struct RgbaImage;

struct ViewerOptions {
    GameSession::Options session;
    int width = 540;
    int height = 960;
    bool paced = true;  // 60 frames a second on the real clock; off, as fast as it draws
    bool mouse = true;  // the mouse is a finger; off, the headless player's hands drive the game
};

class Viewer {
public:
    Viewer();
    ~Viewer();
    // Opens the window and starts the game; false with the reason.
    bool Open(const ViewerOptions& options, std::string* error);
    // Reads the window's events, steps the game one frame and draws it; false once quitting.
    bool Frame();
    // Draws the current state into the window without stepping.
    void Draw();
    // Writes what the window shows to a PNG file; false with the reason.
    bool Screenshot(const std::string& file, std::string* error);
    // Draws the current state and reads the window's pixels; false with the reason.
    bool Capture(RgbaImage& image, std::string* error);
    // Ends the game as on exit (the save is written) and closes the window.
    void Close();

    PlaySession& play() { return *_play; }
    Painter& painter() { return *_painter; }
    long frames() const;
    // Frames drawn and shown in the window since it opened.
    long framesShown() const { return _framesShown; }
    // "frames shown: N (R a second)", beside the report's frames stepped.
    std::string ShownLine() const;

private:
    void HandleEvents();
    std::unique_ptr<PlaySession> _play;
    std::unique_ptr<Painter> _painter;
    std::shared_ptr<MouseTouch> _mouse;
    void* _window = nullptr;  // SDL_Window
    bool _paced = true;
    double _nextFrame = 0;
    long _framesShown = 0;
    double _firstShown = 0, _lastShown = 0;
};
#endif

}  // namespace vexa::app::viewer
