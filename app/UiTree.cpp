#include "app/UiTree.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/EventHandlers.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/GraphicRaycaster.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Screen.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "ui/framework/UIElement.h"
#include "ui/framework/UISelectable.h"
#include "platform/engine/TreeChanges.h"

namespace vexa::app::UiTree {
namespace {

using engine::GameObject;
using engine::Transform;
using Vexa::UI::Core::Components::Element::UIElement;
using Vexa::UI::Core::Components::Element::UISelectable;

constexpr glm::vec2 kReference{1080.f, 1920.f};

// "Vexa::UI::Core::Components::UIButton" -> "UIButton"; template arguments dropped.
std::string DemangledShortName(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (const auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

// What the headless player asks of a component's type, found once per type: the UI element
// class, press handlers, canvases, graphics and selectables, and its short name.
struct TypeTraits {
    bool element = false, handler = false, canvas = false, graphic = false, selectable = false, behaviour = false;
    bool popupName = false;  // the short name starts with "UIPopup"
    std::string shortName;
};

TypeTraits TraitsOfType(const engine::Component* c, const std::type_info* type) {
    TypeTraits t;
    t.element = engine::ComponentCast<const UIElement>(c) != nullptr;
    t.handler = engine::ComponentCast<const engine::IPointerClickHandler>(c) != nullptr ||
                engine::ComponentCast<const engine::IPointerDownHandler>(c) != nullptr;
    t.canvas = engine::ComponentCast<const engine::Canvas>(c) != nullptr;
    t.graphic = engine::ComponentCast<const engine::Graphic>(c) != nullptr;
    t.selectable = engine::ComponentCast<const UISelectable>(c) != nullptr;
    t.behaviour = engine::ComponentCast<const engine::Behaviour>(c) != nullptr;
    t.shortName = DemangledShortName(*type);
    t.popupName = t.shortName.rfind("UIPopup", 0) == 0;
    return t;
}

// By the component's type slot; a component not yet on an object by its type.
const TypeTraits& TraitsOf(const engine::Component* c) {
    static std::vector<std::unique_ptr<TypeTraits>> bySlot;
    if (const std::uint32_t slot = c->typeSlot(); slot != 0) {
        if (slot >= bySlot.size()) bySlot.resize(std::size_t(slot) + 16);
        if (!bySlot[slot]) bySlot[slot] = std::make_unique<TypeTraits>(TraitsOfType(c, &typeid(*c)));
        return *bySlot[slot];
    }
    static std::unordered_map<const std::type_info*, TypeTraits> byType;
    const std::type_info* type = &typeid(*c);
    auto it = byType.find(type);
    if (it == byType.end()) it = byType.emplace(type, TraitsOfType(c, type)).first;
    return it->second;
}

bool LiveAndEnabled(const engine::Component* c, const TypeTraits& traits) {
    return !traits.behaviour || engine::ComponentCast<const engine::Behaviour>(c)->isActiveAndEnabled();
}

bool HasPressHandler(const GameObject* go) {
    for (const engine::Component* c : go->components())
        if (const TypeTraits& traits = TraitsOf(c); traits.handler && LiveAndEnabled(c, traits)) return true;
    return false;
}

// The most telling component: the UI element class (screens, popups, buttons), else a press
// handler, a canvas, a graphic, else a plain rect. Null for the last two kinds.
const TypeTraits* KindTraits(const GameObject* go, bool& canvas) {
    const TypeTraits* element = nullptr;
    const TypeTraits* handler = nullptr;
    const TypeTraits* graphic = nullptr;
    canvas = false;
    for (const engine::Component* c : go->components()) {
        const TypeTraits& t = TraitsOf(c);
        if (t.element) element = &t;
        else if (!handler && t.handler) handler = &t;
        else if (t.canvas) canvas = true;
        else if (!graphic && t.graphic) graphic = &t;
    }
    if (element) return element;
    if (handler) return handler;
    if (canvas) return nullptr;
    if (graphic) return graphic;
    canvas = false;
    return nullptr;
}

std::string Kind(const GameObject* go) {
    bool canvas = false;
    if (const TypeTraits* t = KindTraits(go, canvas)) return t->shortName;
    return canvas ? "Canvas" : "Rect";
}

bool IsPopup(const GameObject* go) {
    bool canvas = false;
    const TypeTraits* t = KindTraits(go, canvas);
    return t != nullptr && t->popupName;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += "\\n";
        else if (ch == '"') out += "\\\"";
        else out += ch;
    }
    return out;
}

// Whether a root canvas's object is a popup, kept while no tree change happened at the object
// (a component added or removed marks it): the roots are found anew as the world's objects
// come and go, their kinds stay.
bool RootIsPopup(const engine::Canvas* canvas, std::uint64_t epoch) {
    struct Known {
        std::shared_ptr<const bool> live;
        bool popup = false;
        std::uint64_t at = 0;
    };
    static std::unordered_map<const engine::Canvas*, Known> known;
    static std::size_t pruneAt = 256;
    if (known.size() > pruneAt) {
        std::erase_if(known, [](const auto& entry) { return !*entry.second.live; });
        pruneAt = std::max<std::size_t>(256, known.size() * 2);
    }
    const GameObject* go = canvas->gameObject();
    auto [it, added] = known.try_emplace(canvas);
    Known& k = it->second;
    if (added || !*k.live || go->transform()->treeChangedHereAt() > k.at) k = {canvas->liveToken(), IsPopup(go), epoch};
    return k.popup;
}

// Root canvases topmost first: higher sorting order, then the later one at equal order.
std::vector<engine::Canvas*> FindRootsTopFirst(const std::vector<engine::Canvas*>& shown) {
    std::vector<engine::Canvas*> roots = shown;
    std::reverse(roots.begin(), roots.end());
    // Each root's order and kind looked at once, not in every comparison.
    struct Root {
        int order;
        bool popup;
        engine::Canvas* canvas;
    };
    std::vector<Root> keyed;
    keyed.reserve(roots.size());
    const std::uint64_t epoch = Transform::ReadChangeEpoch();
    for (engine::Canvas* c : roots) keyed.push_back({c->sortingOrder(), RootIsPopup(c, epoch), c});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Root& a, const Root& b) {
        if (a.order != b.order) return a.order > b.order;
        return a.popup && !b.popup;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) roots[i] = keyed[i].canvas;
    return roots;
}

// The same, kept while the shown roots are (a world object coming or going leaves them) and no
// canvas setting or canvas changed that could order them otherwise.
const std::vector<engine::Canvas*>& RootsTopFirst() {
    static bool valid = false;
    static std::uint64_t found = 0, settings = 0, registry = 0;
    static std::vector<engine::Canvas*> roots;
    std::uint64_t foundNow = 0;
    const std::vector<engine::Canvas*>& shown = engine::GraphicRaycaster::ShownRootCanvases(&foundNow);
    if (!valid || found != foundNow || settings != engine::CanvasSettingChanges() ||
        registry != engine::Canvas::registryChanges()) {
        roots = FindRootsTopFirst(shown);
        found = foundNow;
        settings = engine::CanvasSettingChanges();
        registry = engine::Canvas::registryChanges();
        valid = true;
    }
    return roots;
}

// Appends the children in hierarchy order with popups first; only the active ones when asked.
void AppendChildrenInDumpOrder(const Transform* t, bool activeOnly, std::vector<Transform*>& out) {
    const std::size_t start = out.size();
    std::size_t popups = 0;
    for (Transform* child : t->children())
        if (!activeOnly || child->gameObject()->activeInHierarchy()) {
            out.push_back(child);
            // Popups go before the rest, each part in hierarchy order.
            if (IsPopup(child->gameObject())) {
                const auto at = out.begin() + std::ptrdiff_t(start + popups++);
                std::rotate(at, out.end() - 1, out.end());
            }
        }
}

// Depth first in dump order from the root canvases, inactive objects too: each with its depth
// and the index of its parent (-1 for a root). Kept until the canvases' trees or the root
// canvases change.
struct Walked {
    GameObject* object;
    int depth;
    int parent;
};

struct WalkCache {
    bool valid = false;
    std::uint64_t changes = 0;
    std::vector<engine::Canvas*> roots;
    std::vector<Walked> walked;
};

const std::vector<Walked>& WalkedInDumpOrder() {
    static WalkCache cache;
    const std::vector<engine::Canvas*>& roots = RootsTopFirst();
    if (cache.valid && cache.changes == engine::UiTreeChanges() && cache.roots == roots) return cache.walked;
    cache.walked.clear();
    struct Pending {
        Transform* t;
        int depth;
        int parent;
    };
    std::vector<Pending> stack;
    std::vector<Transform*> children;
    for (engine::Canvas* canvas : roots) {
        stack.push_back({canvas->transform(), 0, -1});
        while (!stack.empty()) {
            const Pending next = stack.back();
            stack.pop_back();
            const int index = int(cache.walked.size());
            cache.walked.push_back({next.t->gameObject(), next.depth, next.parent});
            children.clear();
            AppendChildrenInDumpOrder(next.t, false, children);
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back({*it, next.depth + 1, index});
        }
    }
    cache.roots = roots;
    cache.changes = engine::UiTreeChanges();
    cache.valid = true;
    return cache.walked;
}

std::string RectText(const GameObject* go) {
    const auto* rect = engine::ComponentCast<const engine::RectTransform>(go->transform());
    if (!rect) return {};
    const auto corners = rect->GetWorldCorners();
    const engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
    const engine::Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    const glm::vec2 a = ToReference(engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]));
    const glm::vec2 b = ToReference(engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]));
    const auto r = [](float v) { return std::to_string(static_cast<long>(std::lround(v))); };
    return "[" + r(a.x) + " " + r(a.y) + " " + r(b.x - a.x) + " " + r(b.y - a.y) + "]";
}

// Whether the object's path (see PathOf) ends with `name` where a name or a "/" begins, read
// from the object up without putting the path together.
bool PathEndsWith(const std::vector<Walked>& walked, int index, std::string_view name) {
    std::size_t left = name.size();  // the part of name not matched yet
    for (int at = index; at >= 0; at = walked[std::size_t(at)].parent) {
        const std::string& part = walked[std::size_t(at)].object->name();
        for (std::size_t n = part.size(); n > 0; --n) {
            if (left == 0) return part[n - 1] == '/';
            if (part[n - 1] != name[left - 1]) return false;
            --left;
        }
        // Matched up to a "/" before this name, or the path starts here.
        if (left == 0) return true;
        if (walked[std::size_t(at)].parent < 0 || name[left - 1] != '/') return false;
        --left;
    }
    return left == 0;
}

}  // namespace

glm::vec2 ToScreen(const glm::vec2& reference) {
    return reference * glm::vec2(float(engine::Screen::width()), float(engine::Screen::height())) / kReference;
}

glm::vec2 ToReference(const glm::vec2& screen) {
    return screen * kReference / glm::vec2(float(engine::Screen::width()), float(engine::Screen::height()));
}

std::string Dump() {
    std::string out;
    for (const Walked& w : WalkedInDumpOrder()) {
        GameObject* go = w.object;
        if (!go->activeInHierarchy()) continue;
        std::string line(std::size_t(w.depth) * 2, ' ');
        line += go->name() + "  " + Kind(go);
        if (const std::string rect = RectText(go); !rect.empty()) line += "  " + rect;
        if (const auto* text = go->GetComponent<engine::Text>()) line += "  \"" + Escape(text->text()) + "\"";
        if (TakesPresses(go)) line += IsInteractable(go) ? "  interactable" : "  not interactable";
        out += line + "\n";
    }
    if (out.empty()) out = "(no active canvas)\n";
    return out;
}

Lookup Find(std::string_view name, bool preferPressable) {
    const bool byPath = name.find('/') != std::string_view::npos;
    Lookup found;
    int bestScore = -1;
    const std::vector<Walked>& walked = WalkedInDumpOrder();
    for (std::size_t i = 0; i < walked.size(); ++i) {
        GameObject* go = walked[i].object;
        const std::string& own = go->name();
        if (byPath) {
            // The path ends with the object's name: a longer NAME must end with "/" and it
            // before the whole path is worth putting together.
            if (name.size() <= own.size()) {
                if (own.compare(own.size() - name.size(), name.size(), name) != 0) continue;
            } else if (name.compare(name.size() - own.size(), own.size(), own) != 0 ||
                       name[name.size() - own.size() - 1] != '/' || walked[i].parent < 0) {
                continue;
            }
            if (!PathEndsWith(walked, int(i), name)) continue;
        } else if (own != name) {
            continue;
        }
        found.anyNamed = true;
        int score = 0;
        if (go->activeInHierarchy()) {
            score = 1;
            if (preferPressable && TakesPresses(go) && IsInteractable(go)) score = 2;
        }
        if (score > bestScore) {
            bestScore = score;
            found.object = go;
        }
    }
    if (bestScore < 1) found.object = nullptr;
    return found;
}

namespace {

// The active objects with a live press handler, in dump order, kept per root canvas. A root
// canvas new since the last look is walked; the lists of the others are kept from the tree's
// change marks: an object whose own transform or one above it had a tree change (made,
// destroyed, shown, hidden, moved, a component added or removed, a handler enabled or disabled)
// is looked at again and put back in its place, the others stay where they were.
struct RootPressables {
    engine::Canvas* canvas = nullptr;
    std::shared_ptr<const bool> canvasLive;
    bool walked = false;  // walked at this look: it needs no additions
    std::vector<GameObject*> found;
    std::vector<std::shared_ptr<const bool>> live;  // beside found: whether each is still there
};

struct PressableCache {
    bool valid = false;
    std::uint64_t changes = 0;  // engine::UiTreeChanges when last brought up to date
    std::uint64_t epoch = 0;    // Transform::ReadChangeEpoch then
    std::vector<engine::Canvas*> roots;
    std::vector<RootPressables> byRoot;  // in the order of roots
    std::vector<GameObject*> found;      // all of them, in dump order
    std::uint64_t version = 0;
    std::vector<RootPressables> next;  // reused between updates
    std::vector<const Transform*> pathA, pathB;
};

PressableCache& Cache() {
    static PressableCache cache;
    return cache;
}

void WalkPressables(Transform* top, std::vector<GameObject*>& found) {
    if (!top->gameObject()->activeInHierarchy()) return;
    static std::vector<Transform*> stack;
    static std::vector<Transform*> children;
    stack.assign(1, top);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        if (TakesPresses(go)) found.push_back(go);
        children.clear();
        AppendChildrenInDumpOrder(t, true, children);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

// The transforms from the object's root canvas down to it, and the canvas's place among the
// roots; false when the object is under none of them.
bool PathFromRoot(const GameObject* go, const std::vector<engine::Canvas*>& roots, std::vector<const Transform*>& path,
                  std::size_t& rootIndex) {
    path.clear();
    for (const Transform* t = go->transform(); t != nullptr; t = t->parent()) path.push_back(t);
    // A root canvas stands near the top of a path: looked for from there down.
    for (std::size_t up = path.size(); up-- > 0;)
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i]->transform() == path[up]) {
                rootIndex = i;
                path.resize(up + 1);
                std::reverse(path.begin(), path.end());
                return true;
            }
    return false;
}

// Where a child comes among its siblings in dump order: popups first, each part in hierarchy order.
std::pair<int, int> DumpPlace(const Transform* child) {
    return {IsPopup(child->gameObject()) ? 0 : 1, child->GetSiblingIndex()};
}

// Whether a comes before b in dump order, both under the root canvases: b's path from its root
// `rootB` taken once for every a it is put against.
bool DumpsBeforePath(const GameObject* a, std::size_t rootB, const std::vector<const Transform*>& pathB,
                     const std::vector<engine::Canvas*>& roots, std::vector<const Transform*>& pathA) {
    std::size_t rootA = 0;
    PathFromRoot(a, roots, pathA, rootA);
    if (rootA != rootB) return rootA < rootB;
    const std::size_t common = std::min(pathA.size(), pathB.size());
    for (std::size_t i = 1; i < common; ++i)
        if (pathA[i] != pathB[i]) return DumpPlace(pathA[i]) < DumpPlace(pathB[i]);
    return pathA.size() < pathB.size();
}

bool ChangedSince(const GameObject* go, std::uint64_t epoch) {
    for (const Transform* t = go->transform(); t != nullptr; t = t->parent())
        if (t->treeChangedHereAt() > epoch) return true;
    return false;
}

// The lists brought up to date from the change marks since the last update.
void Update(PressableCache& cache, const std::vector<engine::Canvas*>& roots) {
    auto& next = cache.next;
    next.clear();
    next.resize(roots.size());
    for (std::size_t r = 0; r < roots.size(); ++r) {
        RootPressables& list = next[r];
        engine::Canvas* canvas = roots[r];
        const auto old = std::find_if(cache.byRoot.begin(), cache.byRoot.end(), [&](const RootPressables& kept) {
            return kept.canvas == canvas && *kept.canvasLive;
        });
        if (!cache.valid || old == cache.byRoot.end()) {
            list.canvas = canvas;
            list.canvasLive = canvas->liveToken();
            list.walked = true;
            WalkPressables(canvas->transform(), list.found);
            for (GameObject* go : list.found) list.live.push_back(go->liveToken());
            continue;
        }
        list.canvas = canvas;
        list.canvasLive = std::move(old->canvasLive);
        for (std::size_t i = 0; i < old->found.size(); ++i)
            if (*old->live[i] && !ChangedSince(old->found[i], cache.epoch)) {
                list.found.push_back(old->found[i]);
                list.live.push_back(std::move(old->live[i]));
            }
    }
    if (cache.valid) {
        const auto place = [&](GameObject* go) {
            // Most have a hidden screen above them: whether they are shown is the cheapest to ask.
            if (!go->activeInHierarchy() || !ChangedSince(go, cache.epoch) || !TakesPresses(go)) return;
            std::size_t root = 0;
            if (!PathFromRoot(go, roots, cache.pathA, root) || next[root].walked) return;
            auto& found = next[root].found;
            // pathA holds the added one's path: each kept one's is taken into pathB.
            const auto at =
                std::lower_bound(found.begin(), found.end(), go, [&](const GameObject* kept, GameObject* added) {
                    return kept != added && DumpsBeforePath(kept, root, cache.pathA, roots, cache.pathB);
                });
            if (at != found.end() && *at == go) return;  // it has both kinds of handler
            auto& live = next[root].live;
            live.insert(live.begin() + (at - found.begin()), go->liveToken());
            found.insert(at, go);
        };
        for (GameObject* go : engine::SceneManager::ObjectsListedFor<engine::IPointerClickHandler>()) place(go);
        for (GameObject* go : engine::SceneManager::ObjectsListedFor<engine::IPointerDownHandler>()) place(go);
    }
    std::swap(cache.byRoot, next);
    cache.found.clear();
    for (RootPressables& list : cache.byRoot) {
        list.walked = false;
        cache.found.insert(cache.found.end(), list.found.begin(), list.found.end());
    }
}

const PressableCache& CurrentPressables() {
    PressableCache& cache = Cache();
    const std::vector<engine::Canvas*>& roots = RootsTopFirst();
    if (cache.valid && cache.changes == engine::UiTreeChanges() && cache.roots == roots) return cache;
    const std::uint64_t epoch = Transform::ReadChangeEpoch();
    Update(cache, roots);
    cache.roots = roots;
    cache.changes = engine::UiTreeChanges();
    cache.epoch = epoch;
    cache.valid = true;
    ++cache.version;
    return cache;
}

}  // namespace

std::vector<GameObject*> Pressables() {
    std::vector<GameObject*> found;
    for (GameObject* go : CurrentPressables().found)
        if (IsInteractable(go)) found.push_back(go);
    return found;
}

std::vector<GameObject*> PressablesByWalk() {
    std::vector<GameObject*> found;
    for (engine::Canvas* canvas : RootsTopFirst()) WalkPressables(canvas->transform(), found);
    std::erase_if(found, [](const GameObject* go) { return !IsInteractable(go); });
    return found;
}

std::uint64_t PressablesVersion() { return Cache().version; }

// What a player reads: a rich text's characters without its colour markup.
std::string ShownText(const GameObject* go) {
    const auto read = [](const engine::Text* text) { return text->richText() ? text->parsedText() : text->text(); };
    if (const auto* text = go->GetComponent<engine::Text>()) return read(text);
    if (const auto* text = go->GetComponentInChildren<engine::Text>(false)) return read(text);
    return {};
}

bool TakesPresses(const GameObject* go) { return HasPressHandler(go); }

bool IsInteractable(const GameObject* go) {
    if (!go->activeInHierarchy() || !engine::CanvasGroup::AllowsInteraction(go)) return false;
    for (const engine::Component* c : go->components()) {
        if (!TraitsOf(c).selectable) continue;
        if (const auto* selectable = engine::ComponentCast<const UISelectable>(c);
            !selectable->IsInteractable() || !selectable->IsVisible())
            return false;
    }
    return true;
}

std::string PressProblem(const GameObject* go) {
    const auto* rect = engine::ComponentCast<const engine::RectTransform>(go->transform());
    if (!rect) return "'" + go->name() + "' is not a UI object";
    const glm::vec2 centre = engine::ScriptedInput::ScreenCenter(rect);
    const engine::RaycastResult hit = engine::GraphicRaycaster::RaycastTop(centre);
    const glm::vec2 at = ToReference(centre);
    const std::string where = "(" + std::to_string(std::lround(at.x)) + ", " + std::to_string(std::lround(at.y)) + ")";
    if (!hit.isValid()) return "nothing on the canvases takes a press at its centre " + where;
    // The press goes to the first object from the hit upwards that handles it.
    for (const Transform* t = hit.gameObject.get()->transform(); t; t = t->parent()) {
        if (!HasPressHandler(t->gameObject())) continue;
        if (t->gameObject() == go) return {};
        return "'" + go->name() + "' is covered by '" + t->gameObject()->name() + "' at " + where;
    }
    return "'" + go->name() + "' is covered by '" + hit.gameObject.get()->name() + "' at " + where;
}

namespace {

// The rect's lower and upper corners on screen.
std::pair<glm::vec2, glm::vec2> ScreenBounds(const engine::RectTransform* rect) {
    const auto corners = rect->GetWorldCorners();
    const engine::Canvas* canvas = rect->gameObject()->GetComponentInParent<engine::Canvas>();
    const engine::Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    const glm::vec2 a = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    const glm::vec2 b = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

bool DragIntoView(const GameObject* go) {
    const auto* rect = engine::ComponentCast<const engine::RectTransform>(go->transform());
    const engine::ScrollRect* scroll = go->GetComponentInParent<engine::ScrollRect>();
    if (rect == nullptr || scroll == nullptr || !scroll->isActiveAndEnabled() || scroll->viewport() == nullptr)
        return false;
    const auto [viewLow, viewHigh] = ScreenBounds(scroll->viewport());
    const auto [low, high] = ScreenBounds(rect);
    const bool inside = low.x >= viewLow.x - 0.5f && high.x <= viewHigh.x + 0.5f && low.y >= viewLow.y - 0.5f &&
                        high.y <= viewHigh.y + 0.5f;
    if (inside) return false;
    // Its centre towards the viewport's, at most most of the viewport a drag.
    const glm::vec2 viewCentre = (viewLow + viewHigh) * 0.5f;
    const glm::vec2 reach = (viewHigh - viewLow) * 0.4f;
    glm::vec2 move = viewCentre - (low + high) * 0.5f;
    if (!scroll->horizontal()) move.x = 0.f;
    if (!scroll->vertical()) move.y = 0.f;
    move = glm::clamp(move, -reach, reach);
    if (glm::length(move) < 1.f) return false;
    // Only a view a finger reaches can be dragged (not one under a popup).
    const engine::RaycastResult hit = engine::GraphicRaycaster::RaycastTop(viewCentre);
    if (!hit.isValid() || !hit.gameObject.get()->transform()->IsChildOf(scroll->transform())) return false;
    engine::Input::scripted().Drag(viewCentre - move * 0.5f, viewCentre + move * 0.5f, 10);
    return true;
}

namespace {

bool StartsWith(const std::string& name, std::string_view head) { return name.rfind(head, 0) == 0; }
bool EndsWith(const std::string& name, std::string_view tail) {
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

bool NamesAScreen(const std::string& name) {
    return StartsWith(name, "UIPop") || StartsWith(name, "UIScreen") || StartsWith(name, "UIPage") ||
           EndsWith(name, "Popup") || EndsWith(name, "Panel");
}

// A popup or screen root stays active while hidden; shown, it has more than its show and hide players.
bool ShowsContent(const Transform* t) {
    for (int i = 0; i < t->childCount(); ++i) {
        const GameObject* child = t->GetChild(i)->gameObject();
        if (child->activeInHierarchy() && child->name() != "FbShow" && child->name() != "FbHide") return true;
    }
    return false;
}

}  // namespace

std::string ScreenOf(const GameObject* go) {
    const Transform* below = go->transform();
    for (const Transform* t = go->transform()->parent(); t != nullptr; t = t->parent()) {
        if (NamesAScreen(t->gameObject()->name())) return t->gameObject()->name();
        if (t->parent() != nullptr) below = t;
    }
    return below->gameObject()->name();
}

namespace {

// The topmost popups and screens showing now, outermost first: one, or the main screen and its
// page in front.
std::vector<Transform*> TopScreens() {
    std::vector<Transform*> found;
    std::vector<Transform*> children;
    std::function<bool(Transform*)> walk = [&](Transform* t) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return false;
        const std::string& name = go->name();
        if ((StartsWith(name, "UIPop") || StartsWith(name, "UIScreen") || StartsWith(name, "UIPage")) &&
            ShowsContent(t)) {
            found.push_back(t);
            // The main screen's name alone says little: its page in front goes with it.
            if (!StartsWith(name, "UIScreenMain")) return true;
        }
        // This node's children sit at the end of the shared list while they are walked.
        const std::size_t start = children.size();
        AppendChildrenInDumpOrder(t, true, children);
        const std::size_t end = children.size();
        bool done = false;
        for (std::size_t i = start; i < end && !done; ++i) done = walk(children[i]);
        children.resize(start);
        return done;
    };
    for (engine::Canvas* canvas : RootsTopFirst())
        if (walk(canvas->transform())) break;
    return found;
}

}  // namespace

std::string TopScreen() {
    // Kept until the canvases' trees or the root canvases change.
    static bool valid = false;
    static std::uint64_t changes = 0;
    static std::vector<engine::Canvas*> roots;
    static std::string found;
    const std::vector<engine::Canvas*>& now = RootsTopFirst();
    if (valid && changes == engine::UiTreeChanges() && roots == now) return found;
    found.clear();
    for (const Transform* t : TopScreens()) found += (found.empty() ? "" : "/") + t->gameObject()->name();
    if (found.empty()) found = "no screen";
    roots = now;
    changes = engine::UiTreeChanges();
    valid = true;
    return found;
}

GameObject* TopScreenObject() {
    // The last one drawn of the popups and screens showing, each taken whole (a page goes with
    // its screen).
    std::vector<engine::Canvas*> roots = RootsTopFirst();
    std::reverse(roots.begin(), roots.end());
    GameObject* found = nullptr;
    std::function<void(Transform*)> walk = [&](Transform* t) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        const std::string& name = go->name();
        const auto* element = go->GetComponent<UIElement>();
        if ((StartsWith(name, "UIPop") || StartsWith(name, "UIScreen") || StartsWith(name, "UIPage")) &&
            element != nullptr && element->IsVisible() && ShowsContent(t)) {
            found = go;
            return;
        }
        for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    for (engine::Canvas* canvas : roots) walk(canvas->transform());
    // A panel or popup shown inside it, over its page, is in front of the rest of it.
    std::function<void(Transform*)> inner = [&](Transform* t) {
        for (int i = 0; i < t->childCount(); ++i) {
            Transform* child = t->GetChild(i);
            GameObject* go = child->gameObject();
            if (!go->activeInHierarchy()) continue;
            const auto* element = go->GetComponent<UIElement>();
            if ((EndsWith(go->name(), "Panel") || EndsWith(go->name(), "Popup")) && element != nullptr &&
                element->IsVisible() && ShowsContent(child))
                found = go;
            inner(child);
        }
    };
    if (found != nullptr) inner(found->transform());
    return found;
}

}  // namespace vexa::app::UiTree
