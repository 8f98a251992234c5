#include "ui/flow/hud/ScreenParts.h"

#include <algorithm>
#include <cstring>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Text.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TreeChanges.h"
#include "ui/framework/UIButton.h"

namespace Vexa::Game::UI {

using Vexa::UI::Core::Components::Button::UIButton;

namespace {

// A screen canvas as the parts were read: what above it reaches them (its place in the world, the
// canvas groups above it) is compared, not marked.
struct KeptRoot {
    engine::Canvas* canvas = nullptr;
    glm::mat4 world{1.f};
    std::vector<float> groupsAbove;  // the alphas of the enabled groups above, -1 after one that stops
    bool operator==(const KeptRoot&) const = default;
};

// The root canvases of active objects in a screen mode, by instance id (the world's many label
// canvases are passed over before their roots are looked up). Which canvases those are changes
// only with the tree, the canvases made or freed, or a canvas's mode: kept until one of those.
const std::vector<engine::Canvas*>& ScreenCanvases() {
    struct Kept {
        bool valid = false;
        std::uint64_t tree = 0, canvases = 0, settings = 0;
        std::vector<engine::Canvas*> roots;
    };
    static Kept kept;
    if (kept.valid && kept.tree == engine::TreeChanges() && kept.canvases == engine::Canvas::registryChanges() &&
        kept.settings == engine::CanvasSettingChanges())
        return kept.roots;
    kept.roots.clear();
    for (engine::Canvas* c : engine::Canvas::maybeShown())
        if (engine::IsLive(c) && c->renderMode() != engine::Canvas::RenderMode::WorldSpace && c->isActiveAndEnabled() &&
            c->isRootCanvas())
            kept.roots.push_back(c);
    std::sort(kept.roots.begin(), kept.roots.end(),
              [](const engine::Canvas* a, const engine::Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    kept.valid = true;
    kept.tree = engine::TreeChanges();
    kept.canvases = engine::Canvas::registryChanges();
    kept.settings = engine::CanvasSettingChanges();
    return kept.roots;
}

// The screen canvases with what above them reaches their parts.
void ScreenRoots(std::vector<KeptRoot>& roots) {
    const std::vector<engine::Canvas*>& canvases = ScreenCanvases();
    roots.resize(canvases.size());
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        KeptRoot& root = roots[i];
        root.canvas = canvases[i];
        root.groupsAbove.clear();
        const engine::Transform* t = root.canvas->transform();
        // A root without a parent moves only by its own place, which marks it (see Bring).
        root.world = t->parent() != nullptr ? t->localToWorldMatrix() : glm::mat4(1.f);
        // As CanvasGroup::GetEffectiveAlpha visits them.
        for (const engine::Transform* up = t->parent(); up != nullptr; up = up->parent()) {
            bool stop = false;
            for (const engine::Component* c : up->gameObject()->components()) {
                const auto* group = engine::IsLive(c) ? engine::CanvasGroup::Of(c) : nullptr;
                if (group == nullptr || !group->enabled()) continue;
                root.groupsAbove.push_back(group->alpha());
                stop = stop || group->ignoreParentGroups();
            }
            if (stop) {
                root.groupsAbove.push_back(-1.f);
                break;
            }
        }
    }
}

}  // namespace

struct ScreenPartsKeeper {
    bool valid = false;
    std::uint64_t readAt = 0;
    std::uint64_t tree = 0, canvases = 0, settings = 0;  // as the parts were last brought
    std::uint64_t generation = 0;
    // The generation the parts were last others at, and after it each part read again with a
    // difference, with the generation that took it in.
    std::uint64_t laidAt = 0;
    struct Change {
        std::uint64_t generation;
        std::size_t place;
    };
    std::vector<Change> log;
    std::vector<KeptRoot> roots, fresh;
    std::vector<ScreenPart> parts;
    // The transforms walked, from the top down, each with the parts at and below it and the end
    // of its subtree in this list: a change is followed down only where the marks lead.
    struct Node {
        const engine::Transform* t;
        std::size_t partsBegin, partsEnd, below;
    };
    std::vector<Node> nodes;

    static void Read(ScreenPart& part) {
        part.text = part._enabledText != nullptr && !part._enabledText->text().empty() ? part._enabledText : nullptr;
        part.alpha = engine::CanvasGroup::GetEffectiveAlpha(part.rect->gameObject());
        part._hasArea = part._hasInk = false;
    }

    // A part at or below a transform marked since the last read, `groups`: a canvas group among
    // the marks there. Its alpha is read again only after a group's change; its area and letters
    // are kept where neither its own transform was marked nor its area or size differ. Whether
    // anything a reader takes of it differs.
    bool Reread(ScreenPart& part, bool groups) const {
        const ScreenPart was = part;
        part.text = part._enabledText != nullptr && !part._enabledText->text().empty() ? part._enabledText : nullptr;
        if (groups) part.alpha = engine::CanvasGroup::GetEffectiveAlpha(part.rect->gameObject());
        if (part.rect->changedHereAt() > readAt) {
            part._hasArea = part._hasInk = false;
            return true;
        }
        const bool differs = part.text != was.text || part.alpha != was.alpha;
        if (!was._hasArea) return differs;
        part._hasArea = false;
        const ScreenBox area = part.Area();
        if (area != was._area) {
            part._hasInk = false;
            return true;
        }
        if (part._hasInk) {
            const engine::Rect rect = part.rect->rect();
            if (rect.width != part._inkWidth || rect.height != part._inkHeight) {
                part._hasInk = false;
                return true;
            }
        }
        return differs;
    }

    // Whether a transform holding a canvas group was marked here, at or below node `i`.
    bool MarkedGroup(std::size_t i) const {
        for (std::size_t j = i; j < nodes[i].below;) {
            const engine::Transform* t = nodes[j].t;
            if (t->changedAt() <= readAt) {
                j = nodes[j].below;
                continue;
            }
            if (t->changedHereAt() > readAt)
                for (const engine::Component* c : t->gameObject()->components())
                    if (engine::IsLive(c) && engine::CanvasGroup::Of(c) != nullptr) return true;
            ++j;
        }
        return false;
    }

    // The part of an active transform, if it holds one.
    void Take(const engine::Canvas* canvas, const engine::Transform* t) {
        const auto* rect = engine::ComponentCast<const engine::RectTransform>(t);
        if (rect == nullptr) return;
        const engine::GameObject* go = t->gameObject();
        const auto* text = go->GetComponent<engine::Text>();
        if (text != nullptr && !text->isActiveAndEnabled()) text = nullptr;
        const auto* button = go->GetComponent<UIButton>();
        const auto* picture = go->GetComponent<engine::Image>();
        if (picture != nullptr && !picture->isActiveAndEnabled()) picture = nullptr;
        if (text == nullptr && button == nullptr && picture == nullptr) return;
        ScreenPart part;
        part.canvas = canvas;
        part.rect = rect;
        part._enabledText = text;
        part.button = button;
        part.picture = picture;
        Read(part);
        parts.push_back(part);
    }

    void Walk(const engine::Canvas* canvas, const engine::Transform* t) {
        if (!t->gameObject()->activeInHierarchy()) return;
        const std::size_t node = nodes.size();
        nodes.push_back(Node{t, parts.size(), 0, 0});
        Take(canvas, t);
        for (const engine::Transform* child : t->children()) Walk(canvas, child);
        nodes[node].partsEnd = parts.size();
        nodes[node].below = nodes.size();
    }

    // A tree change below the screen canvases: the transforms on the marked paths are walked
    // again, a subtree without a tree mark since the last read is taken over as it was read (its
    // moves and looks are read by the marks after). `old` is the transform's place in `kept`, or
    // none when it was not walked.
    static constexpr std::size_t none = std::size_t(-1);
    std::vector<Node> keptNodes;
    std::vector<ScreenPart> keptParts;

    void Rewalk(const engine::Canvas* canvas, const engine::Transform* t, std::size_t old) {
        if (old != none && t->treeChangedAt() <= readAt) {
            const Node& top = keptNodes[old];
            const std::size_t nodeBase = nodes.size(), partBase = parts.size();
            for (std::size_t i = old; i < top.below; ++i) {
                Node n = keptNodes[i];
                n.partsBegin = n.partsBegin - top.partsBegin + partBase;
                n.partsEnd = n.partsEnd - top.partsBegin + partBase;
                n.below = n.below - old + nodeBase;
                nodes.push_back(n);
            }
            parts.insert(parts.end(), keptParts.begin() + std::ptrdiff_t(top.partsBegin),
                         keptParts.begin() + std::ptrdiff_t(top.partsEnd));
            return;
        }
        if (!t->gameObject()->activeInHierarchy()) return;
        const std::size_t node = nodes.size();
        nodes.push_back(Node{t, parts.size(), 0, 0});
        Take(canvas, t);
        // The children as walked before, looked up from where the last one was found.
        const std::size_t first = old == none ? none : old + 1, end = old == none ? none : keptNodes[old].below;
        std::size_t from = first;
        for (const engine::Transform* child : t->children()) {
            std::size_t found = none;
            for (int pass = 0; found == none && first != end && pass < 2; ++pass)
                for (std::size_t c = pass == 0 ? from : first; c < end && (pass == 0 || c < from);
                     c = keptNodes[c].below)
                    if (keptNodes[c].t == child) {
                        found = c;
                        break;
                    }
            if (found != none) from = keptNodes[found].below;
            Rewalk(canvas, child, found);
        }
        nodes[node].partsEnd = parts.size();
        nodes[node].below = nodes.size();
    }

    // Whether the parts walked again read as those before did: the same parts, and the areas a
    // reader took of them the same (worked out again only where they were taken).
    bool SameAsKept() {
        if (parts.size() != keptParts.size()) return false;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            ScreenPart& part = parts[i];
            const ScreenPart& was = keptParts[i];
            if (part.canvas != was.canvas || part.rect != was.rect || part.text != was.text ||
                part.button != was.button || part.picture != was.picture || part._enabledText != was._enabledText ||
                part.alpha != was.alpha)
                return false;
            if (was._hasArea && !part._hasArea && part.Area() != was._area) return false;
            if (was._hasInk && !part._hasInk && part.Ink() != was._ink) return false;
        }
        return true;
    }

    void Bring() {
        // Nothing marked since the last read and the tree, the canvases and their settings as
        // they were: the parts stand as they are.
        if (valid && tree == engine::TreeChanges() && canvases == engine::Canvas::registryChanges() &&
            settings == engine::CanvasSettingChanges() && readAt == engine::Transform::ReadChangeEpoch())
            return;
        // The same canvases, with nothing above them marked: what above reaches their parts stands
        // (a root's own move marks it, and is read below).
        bool rootsStand = valid && tree == engine::TreeChanges() && canvases == engine::Canvas::registryChanges() &&
                          settings == engine::CanvasSettingChanges();
        for (std::size_t i = 0; rootsStand && i < roots.size(); ++i)
            for (const engine::Transform* up = roots[i].canvas->transform()->parent(); rootsStand && up != nullptr;
                 up = up->parent())
                rootsStand = up->changedHereAt() <= readAt;
        tree = engine::TreeChanges();
        canvases = engine::Canvas::registryChanges();
        settings = engine::CanvasSettingChanges();
        if (!rootsStand) ScreenRoots(fresh);
        if (!rootsStand && (!valid || fresh != roots)) {
            readAt = engine::Transform::ReadChangeEpoch();
            valid = true;
            roots.swap(fresh);
            parts.clear();
            nodes.clear();
            for (const KeptRoot& root : roots) Walk(root.canvas, root.canvas->transform());
            ++generation;
            laidAt = generation;
            log.clear();
            return;
        }
        bool changed = false;
        bool rewalk = false;
        for (std::size_t i = 0; !rewalk && i < roots.size(); ++i)
            rewalk = roots[i].canvas->transform()->treeChangedAt() > readAt;
        if (rewalk) {
            keptNodes.swap(nodes);
            keptParts.swap(parts);
            nodes.clear();
            parts.clear();
            // Each root canvas is walked (active and enabled), so the roots are the top nodes.
            std::size_t old = 0;
            for (const KeptRoot& root : roots) {
                const engine::Transform* t = root.canvas->transform();
                Rewalk(root.canvas, t, old < keptNodes.size() && keptNodes[old].t == t ? old : none);
                if (old < keptNodes.size()) old = keptNodes[old].below;
            }
            changed = !SameAsKept();
        }
        const bool laid = changed;
        // A part is read again once it, or a transform above it up to its canvas, moved or changed
        // its looks: the marks are followed down from the canvases, a subtree without one passed.
        for (std::size_t i = 0; i < nodes.size();) {
            const Node& node = nodes[i];
            if (node.t->changedAt() <= readAt) {
                i = node.below;
                continue;
            }
            if (node.t->changedHereAt() > readAt) {
                const bool groups = node.partsBegin < node.partsEnd && MarkedGroup(i);
                for (std::size_t p = node.partsBegin; p < node.partsEnd; ++p)
                    if (Reread(parts[p], groups)) {
                        changed = true;
                        if (!laid) log.push_back(Change{generation + 1, p});
                    }
                i = node.below;
                continue;
            }
            ++i;
        }
        readAt = engine::Transform::ReadChangeEpoch();
        if (!changed) return;
        ++generation;
        // A log longer than a reading of every part tells no more than "all".
        if (laid || log.size() > 4 * parts.size() + 64) {
            laidAt = generation;
            log.clear();
        }
    }

    bool ChangedSince(std::uint64_t since, std::vector<std::size_t>& places) const {
        places.clear();
        if (!valid || laidAt > since) return false;
        for (std::size_t i = log.size(); i > 0 && log[i - 1].generation > since; --i)
            places.push_back(log[i - 1].place);
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        return true;
    }
};

namespace {

ScreenPartsKeeper& Keeper() {
    static ScreenPartsKeeper keeper;
    return keeper;
}

}  // namespace

const ScreenBox& ScreenPart::Area() const {
    if (!_hasArea) {
        _hasArea = true;
        // The same rect under the same world matrix (by its serial) lies where it did: a part
        // marked from above for its looks alone reads no corners.
        rect->ResolveCopiedPositionsAbove();
        const engine::Rect now = rect->rect();
        if (_areaSerial != 0 && rect->worldSerial() == _areaSerial && std::memcmp(&now, &_areaRect, sizeof now) == 0)
            return _area;
        _area = ScreenBox{};
        for (const glm::vec3& corner : rect->GetWorldCorners())
            _area.Add(engine::RectTransformUtility::WorldToScreenPoint(nullptr, corner));
        _areaSerial = rect->worldSerial();
        _areaRect = now;
    }
    return _area;
}

const ScreenBox& ScreenPart::Ink() const {
    if (!_hasInk) {
        _hasInk = true;
        const ScreenBox& box = Area();
        const float width = rect->rect().width;
        const float perUnit = width > 0 ? (box.high.x - box.low.x) / width : 1.f;
        _ink = TextInk(*text, box, perUnit);
        _inkWidth = rect->rect().width;
        _inkHeight = rect->rect().height;
    }
    return _ink;
}

const std::vector<ScreenPart>& ScreenParts() {
    ScreenPartsKeeper& keeper = Keeper();
    keeper.Bring();
    return keeper.parts;
}

std::uint64_t ScreenPartsGeneration() { return Keeper().generation; }

bool ScreenPartsChangedSince(std::uint64_t since, std::vector<std::size_t>& places) {
    return Keeper().ChangedSince(since, places);
}

}  // namespace Vexa::Game::UI
