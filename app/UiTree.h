// What the headless player sees of the UI: the active canvas trees in draw order (top first),
// lookup of an object by name or path, its shown text, and whether a press would reach it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace vexa::app::UiTree {

// The screen dump: every active root canvas, topmost first, then its active objects indented
// under their parents (popups before their sibling screens), one a line:
//   name  kind  [x y w h]  "shown text"  interactable | not interactable
// The rect is on screen in reference-resolution points (1080x1920, y up); the text and the
// interactable mark appear only where the object has them.
std::string Dump();

// Reference-resolution points to screen pixels and back.
glm::vec2 ToScreen(const glm::vec2& reference);
glm::vec2 ToReference(const glm::vec2& screen);

// Where an object was looked for and what was found.
struct Lookup {
    engine::GameObject* object = nullptr;  // the best match: active (and pressable, when asked) first
    bool anyNamed = false;                 // some object has that name or path, active or not
};
// NAME without '/' matches an object's name; with '/', the end of its path from the root canvas
// ("Canvas UI/Main/Play" or "Main/Play"). Matches in dump order; active ones win.
Lookup Find(std::string_view name, bool preferPressable);

// The active objects that take presses and accept one now, in dump order (topmost first). The
// ones taking presses are kept from the tree's changes (a walk of the canvases finds them anew
// only when the root canvases change); whether each accepts a press is asked anew every call.
std::vector<engine::GameObject*> Pressables();
// The same found by a walk of the whole tree, as the kept list must read.
std::vector<engine::GameObject*> PressablesByWalk();
// Counts the times the tree under the canvases had changed when Pressables was called (objects
// shown or hidden, added, removed or moved, press handlers enabled or disabled): what a caller
// works out from the pressables' names and places holds while it stays the same.
std::uint64_t PressablesVersion();

// The object's own text, else the first active text below it; empty without one.
std::string ShownText(const engine::GameObject* go);
// Whether the object has a click or press handler, and whether it accepts one now.
bool TakesPresses(const engine::GameObject* go);
bool IsInteractable(const engine::GameObject* go);
// The object a press at the object's screen centre would reach; empty when it is reached,
// otherwise why not (covered by another object, or off the canvases).
std::string PressProblem(const engine::GameObject* go);

// When the object lies in a scroll view but not wholly inside its viewport, queues the drag a
// player makes to bring it into view and returns true (the content may need more than one).
bool DragIntoView(const engine::GameObject* go);

// The popup, screen, page or panel an object belongs to (its nearest such ancestor), else the
// object below its root canvas.
std::string ScreenOf(const engine::GameObject* go);
// The topmost popup or screen showing now; the main screen with its page in front
// ("UIScreenMain/UIPageShop").
std::string TopScreen();
// The object of the popup or screen drawn last of those showing (the main screen whole, with
// its pages), or of a panel or popup shown inside it; null without one.
engine::GameObject* TopScreenObject();

}  // namespace vexa::app::UiTree
