#include "ui/flow/hud/WorldLabelGuard.h"

#include "ui/flow/hud/ScreenParts.h"
#include "ui/flow/hud/TextInk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/FontMetrics.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Screen.h"
#include "platform/canvas/Text.h"
#include "platform/engine/App.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TreeChanges.h"

namespace Vexa::Game::UI::Components::FloatingText {
namespace {

using Area = Vexa::Game::UI::ScreenBox;

// The screens' texts seen now, in screen pixels; gathered once a frame for every label, and kept
// while the screens' parts are. Each is listed in the bands of the screen's height it spans (the
// first and last take what lies beyond), so a label looks only at those in its own bands.
struct ScreenTextBands {
    static constexpr int kBands = 16;
    std::vector<Area> texts;
    // Filled as first looked at after a gathering (Fill).
    mutable std::vector<int> bands[kBands];
    mutable std::vector<int> all;  // for a label of no finite height
    mutable bool banded = false;
    float width = 1.f, height = 1.f;
    // A text or box over the whole screen (-1: none): every label on the screen meets it.
    int cover = -1;
    std::uint64_t builds = 0;  // how many times the texts were gathered
    // For each of the last gatherings, a box round every text it changed or added (by place in
    // the list): an area clear of the texts before stays clear while it meets none of these.
    static constexpr int kChangesKept = 8;
    std::array<Area, kChangesKept> changes{};
    std::vector<Area> previous;

    int Band(float y) const { return int(std::clamp(std::floor(y / height * float(kBands)), 0.f, float(kBands - 1))); }
    void Build() {
        ++builds;
        const float screenWidth = float(engine::Screen::width()), screenHeight = float(engine::Screen::height());
        width = std::max(1.f, screenWidth);
        height = std::max(1.f, screenHeight);
        cover = -1;
        banded = false;
        for (int i = 0; i < int(texts.size()) && cover < 0; ++i) {
            const Area& t = texts[std::size_t(i)];
            if (t.low.x <= 0.f && t.low.y <= 0.f && t.high.x >= screenWidth && t.high.y >= screenHeight) cover = i;
        }
    }
    void Fill() const {
        if (banded) return;
        banded = true;
        all.clear();
        for (std::vector<int>& band : bands) band.clear();
        for (int i = 0; i < int(texts.size()); ++i) {
            all.push_back(i);
            const Area& t = texts[std::size_t(i)];
            const bool finite = std::isfinite(t.low.y) && std::isfinite(t.high.y);
            const int low = finite ? Band(std::min(t.low.y, t.high.y)) : 0;
            const int high = finite ? Band(std::max(t.low.y, t.high.y)) : kBands - 1;
            for (int b = low; b <= high; ++b) bands[b].push_back(i);
        }
    }
    // The first text found to meet the label, or -1.
    int Meet(const Area& label) const {
        Fill();
        if (!std::isfinite(label.low.y) || !std::isfinite(label.high.y)) {
            for (int i : all)
                if (texts[std::size_t(i)].Meets(label)) return i;
            return -1;
        }
        const float low = std::min(label.low.y, label.high.y), high = std::max(label.low.y, label.high.y);
        for (int b = Band(low), last = Band(high); b <= last; ++b)
            for (int i : bands[b])
                if (texts[std::size_t(i)].Meets(label)) return i;
        return -1;
    }
};

ScreenTextBands s_screenTexts;
int s_screenTextsFrame = -1;

// What of one screen part counts as a screen text: its letters and its box, each where seen.
// How many were written (at most two, in that order).
int PartTexts(const Vexa::Game::UI::ScreenPart& part, Area* out) {
    int n = 0;
    if (part.text != nullptr && part.text->color().a * part.alpha > 0.05f) out[n++] = part.Ink();
    // A box of the screens (a counter's bar, a panel) hides what of the world lies under it.
    if (part.picture != nullptr && part.picture->enabled() && part.picture->color().a * part.alpha > 0.05f)
        out[n++] = part.Area();
    return n;
}

// The parts whose texts were taken, each with where in the texts its own begin (the last entry
// ends them): a part read again alone is taken again in its place.
std::vector<std::size_t> s_partTextsAt;

// Takes again the texts of the parts read again since `since`, in their places; false (nothing
// written) when the parts are others, or one of them now holds another count of texts.
bool RetakeScreenTexts(const std::vector<Vexa::Game::UI::ScreenPart>& parts, ScreenTextBands& texts,
                       std::uint64_t since, bool& same, Area& changed) {
    static std::vector<std::size_t> places;
    static std::vector<Area> taken;
    if (s_partTextsAt.size() != parts.size() + 1 || !Vexa::Game::UI::ScreenPartsChangedSince(since, places))
        return false;
    taken.resize(2 * places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::size_t p = places[i];
        if (std::size_t(PartTexts(parts[p], &taken[2 * i])) != s_partTextsAt[p + 1] - s_partTextsAt[p]) return false;
    }
    same = true;
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t at = s_partTextsAt[places[i]], k = 0; at < s_partTextsAt[places[i] + 1]; ++at, ++k) {
            const Area& now = taken[2 * i + k];
            if (std::memcmp(&now, &texts.texts[at], sizeof(Area)) == 0) continue;
            same = false;
            changed.Add(now.low);
            changed.Add(now.high);
            texts.texts[at] = now;
        }
    return true;
}

// Gathers the screens' texts once a frame, as first asked (see ScreenTexts). After the first
// gathering on a screen of that size, only the parts read again are taken again.
const ScreenTextBands& GatherScreenTexts(int frame) {
    ScreenTextBands& texts = s_screenTexts;
    static std::uint64_t generation = 0;
    s_screenTextsFrame = frame;
    const std::vector<Vexa::Game::UI::ScreenPart>& parts = Vexa::Game::UI::ScreenParts();
    if (generation == Vexa::Game::UI::ScreenPartsGeneration() && texts.height == float(engine::Screen::height()) &&
        texts.width == float(engine::Screen::width()))
        return texts;
    const std::uint64_t since = generation;
    generation = Vexa::Game::UI::ScreenPartsGeneration();
    const bool sameScreen = texts.builds > 0 && texts.width == std::max(1.f, float(engine::Screen::width())) &&
                            texts.height == std::max(1.f, float(engine::Screen::height()));
    Area changed;
    bool same = false;
    if (!sameScreen || !RetakeScreenTexts(parts, texts, since, same, changed)) {
        texts.previous.swap(texts.texts);
        texts.texts.clear();
        s_partTextsAt.clear();
        for (const Vexa::Game::UI::ScreenPart& part : parts) {
            s_partTextsAt.push_back(texts.texts.size());
            Area taken[2];
            texts.texts.insert(texts.texts.end(), taken, taken + PartTexts(part, taken));
        }
        s_partTextsAt.push_back(texts.texts.size());
        same = texts.previous.size() == texts.texts.size();
        if (!same) {
            changed.low = glm::vec2(-std::numeric_limits<float>::infinity());
            changed.high = glm::vec2(std::numeric_limits<float>::infinity());
        } else {
            for (std::size_t i = 0; i < texts.texts.size(); ++i)
                if (std::memcmp(&texts.texts[i], &texts.previous[i], sizeof(Area)) != 0) {
                    same = false;
                    changed.Add(texts.texts[i].low);
                    changed.Add(texts.texts[i].high);
                }
        }
    }
    // The same texts on a screen of the same size: the last gathering stands, and with it every
    // verdict that read it.
    if (same && sameScreen) return texts;
    texts.Build();
    texts.changes[texts.builds % ScreenTextBands::kChangesKept] = changed;
    return texts;
}

// The screens' texts in frame `frame` (the frame now). Inline: asked by most labels on the
// screen, every frame.
inline const ScreenTextBands& ScreenTexts(int frame) {
    if (s_screenTextsFrame == frame) return s_screenTexts;
    return GatherScreenTexts(frame);
}

#if defined(__SSE2__)
// A projection's numbers, each in four lanes, for projecting four points side by side.
struct Lanes {
    __m128 view[3][4]{};  // by row, then column
    __m128 tanHalf{}, aspect{}, width{}, height{};
    Lanes() = default;
    explicit Lanes(const engine::Camera::Projection& p) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) view[row][column] = _mm_set1_ps(p.view[column][row]);
        tanHalf = _mm_set1_ps(p.tanHalf);
        aspect = _mm_set1_ps(p.aspect);
        width = _mm_set1_ps(p.width);
        height = _mm_set1_ps(p.height);
    }
};

// The screen area of four points (x, y, z by lane) through a perspective projection, and whether
// all four lie beyond the near plane: the steps of Projection::WorldToScreenPoint on each lane,
// in the same order, so the same results.
// With `frontOnly`, a box with a corner short of the near plane returns at once, its area unset.
// Inline: every label on the screen projects its texts each frame.
[[gnu::always_inline]] inline bool PerspectiveArea(__m128 x, __m128 y, __m128 z, const Lanes& lanes, float nearPlane,
                                                   Area& area, bool frontOnly = false) {
    // Row i of the view matrix times (x, y, z, 1), summed as glm sums a matrix times a vector.
    const auto row = [&](int i) {
        const __m128(&m)[4] = lanes.view[i];
        const __m128 a = _mm_add_ps(_mm_mul_ps(m[0], x), _mm_mul_ps(m[1], y));
        const __m128 b = _mm_add_ps(_mm_mul_ps(m[2], z), _mm_mul_ps(m[3], _mm_set1_ps(1.f)));
        return _mm_add_ps(a, b);
    };
    const __m128 vz = row(2);
    const bool front = _mm_movemask_ps(_mm_cmpgt_ps(vz, _mm_set1_ps(nearPlane))) == 0xF;
    if (frontOnly && !front) return false;
    const __m128 vx = row(0), vy = row(1);
    const __m128 tiny = _mm_set1_ps(1e-6f);
    const __m128 close = _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.f), vz), tiny);
    const __m128 d = _mm_or_ps(_mm_and_ps(close, tiny), _mm_andnot_ps(close, vz));
    const __m128 dt = _mm_mul_ps(d, lanes.tanHalf);
    const __m128 dta = _mm_mul_ps(dt, lanes.aspect);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 sx = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_div_ps(vx, dta), half), half), lanes.width);
    const __m128 sy = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_div_ps(vy, dt), half), half), lanes.height);
    // Added in order, as Area::Add takes them: minps/maxps pick as glm::min/max do, NaN too.
    const __m128 first = _mm_unpacklo_ps(sx, sy), second = _mm_unpackhi_ps(sx, sy);  // x0 y0 x1 y1, x2 y2 x3 y3
    __m128 low = _mm_setr_ps(area.low.x, area.low.y, 0.f, 0.f), high = _mm_setr_ps(area.high.x, area.high.y, 0.f, 0.f);
    for (const __m128 p : {first, _mm_movehl_ps(first, first), second, _mm_movehl_ps(second, second)}) {
        low = _mm_min_ps(p, low);
        high = _mm_max_ps(p, high);
    }
    alignas(16) float lows[4], highs[4];
    _mm_store_ps(lows, low);
    _mm_store_ps(highs, high);
    area.low = {lows[0], lows[1]};
    area.high = {highs[0], highs[1]};
    return front;
}
#endif

// The camera's projection, shared by the labels: worked out again only once something moved, a
// camera changed or the screen did (see PlaceChanges). With it the screen's size and the room
// kept from its edge.
struct View {
    engine::Camera::Projection projection;
    float width = 1.f, height = 1.f, margin = 0.f;
    float nearPlane = 0.f;
    // Changes whenever the view is worked out to other numbers: while it stands, every place
    // projects where it did.
    std::uint64_t serial = 0;
#if defined(__SSE2__)
    Lanes lanes;
#endif
};

const View& ViewOf(const engine::Camera* camera) {
    struct Kept {
        const engine::Camera* camera = nullptr;
        std::uint64_t places = 0, tree = 0;
        View view;
    };
    static Kept kept;
    static std::uint64_t serials = 0;
    if (kept.camera == camera && kept.places == engine::PlaceChanges() && kept.tree == engine::TreeChanges())
        return kept.view;
    static const bool registered = [] {
        engine::App::AddResetHook([] { kept = Kept{}; });
        return true;
    }();
    (void)registered;
    const View before = kept.view;
    kept = Kept{};
    kept.camera = camera;
    kept.places = engine::PlaceChanges();
    kept.tree = engine::TreeChanges();
    View& view = kept.view;
    view.projection = camera->projection();
    view.width = float(engine::Screen::width());
    view.height = float(engine::Screen::height());
    view.margin = WorldLabelGuard::kMargin * view.width / 1080.f;
#if defined(__SSE2__)
    view.lanes = Lanes(view.projection);
#endif
    view.nearPlane = camera->nearClipPlane();
    const engine::Camera::Projection& a = view.projection;
    const engine::Camera::Projection& b = before.projection;
    const auto bits = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    const bool same = before.serial != 0 && std::memcmp(&a.view, &b.view, sizeof a.view) == 0 &&
                      a.orthographic == b.orthographic && bits(a.orthographicSize, b.orthographicSize) &&
                      bits(a.tanHalf, b.tanHalf) && bits(a.aspect, b.aspect) && bits(a.width, b.width) &&
                      bits(a.height, b.height) && bits(view.width, before.width) && bits(view.height, before.height) &&
                      bits(view.margin, before.margin) && bits(view.nearPlane, before.nearPlane);
    view.serial = same ? before.serial : ++serials;
    return view;
}

// Whether two matrices are the same bit for bit (as memcmp would find), without a call.
bool SameBits(const glm::mat4& a, const glm::mat4& b) {
#if defined(__SSE2__)
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    __m128i same = _mm_set1_epi32(-1);
    for (int i = 0; i < 4; ++i)
        same = _mm_and_si128(same, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + 16 * i)),
                                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + 16 * i))));
    return _mm_movemask_epi8(same) == 0xFFFF;
#else
    return std::memcmp(&a, &b, sizeof a) == 0;
#endif
}

// Whether no object from t up (its parts, its being shown, its place) changed after the epoch.
bool StandsFrom(const engine::Transform* t, std::uint64_t epoch) {
    for (; t != nullptr; t = t->parent())
        if (t->treeChangedHereAt() > epoch) return false;
    return true;
}

// The cells of a grid over the screen that a box covers; what lies beyond an edge falls in the
// cells along it, a box of no finite size in all.
struct Cells {
    static constexpr int kColumns = 12, kRows = 20;
    using Range = WorldLabelGuard::CellRange;
    [[gnu::always_inline]] static Range Of(const Area& box, float width, float height) {
#if defined(__SSE2__)
        // The four edges side by side, each worked out as below: finite when below infinity in
        // size, scaled, clamped (maxps and minps keep the value clamp keeps) and truncated.
        static_assert(sizeof(Area) == 4 * sizeof(float));
        const __m128 v = _mm_loadu_ps(&box.low.x);
        const __m128 size = _mm_andnot_ps(_mm_set1_ps(-0.f), v);
        if (_mm_movemask_ps(_mm_cmplt_ps(size, _mm_set1_ps(std::numeric_limits<float>::infinity()))) != 0xF)
            return {0, 0, kColumns - 1, kRows - 1};
        const __m128 counts = _mm_setr_ps(float(kColumns), float(kRows), float(kColumns), float(kRows));
        const __m128 scale = _mm_div_ps(counts, _mm_setr_ps(width, height, width, height));
        const __m128 last = _mm_sub_ps(counts, _mm_set1_ps(1.f));
        const __m128 at = _mm_min_ps(_mm_max_ps(_mm_mul_ps(v, scale), _mm_setzero_ps()), last);
        Range range;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(range.data()), _mm_cvttps_epi32(at));
        return range;
#else
        if (!std::isfinite(box.low.x) || !std::isfinite(box.low.y) || !std::isfinite(box.high.x) ||
            !std::isfinite(box.high.y))
            return {0, 0, kColumns - 1, kRows - 1};
        // Any order-keeping map of places to cells serves: boxes that meet share a cell.
        const auto at = [](float v, float size, int count) {
            return int(std::clamp(v * (float(count) / size), 0.f, float(count - 1)));
        };
        return {at(box.low.x, width, kColumns), at(box.low.y, height, kRows), at(box.high.x, width, kColumns),
                at(box.high.y, height, kRows)};
#endif
    }
};

// Where a canvas of the world is drawn among the others: by its sorting order, then by instance id
// (as the canvases are found); what is drawn later lies over what was drawn before.
WorldLabelGuard::DrawKey KeyOf(const engine::Canvas* root) { return {root->sortingOrder(), root->GetInstanceID()}; }

// The pictures of the world's canvases seen now (a gate's bar), in screen pixels, each with the
// canvas it is drawn in. The pictures are found again only below a canvas whose tree changed, read
// once a frame, as a label first asks, and placed only as a label drawn before them asks.
struct WorldPictures {
    struct Found {
        const engine::Image* image;
        const engine::RectTransform* rect;
        const engine::Canvas* root;
        // As last read: read again once it or a transform above it moved or changed its looks.
        bool read = false, seen = false;
        std::array<glm::vec3, 4> corners{};
        std::array<float, 4> cornersX{}, cornersY{}, cornersZ{};  // the same by axis
        glm::vec3 rootAt{0.f};
        WorldLabelGuard::DrawKey key{0, 0};  // its canvas's, as read
        // Where it was placed, at the `placedAt`th placing.
        mutable std::uint64_t placedAt = 0;
        mutable bool front = false;
        mutable Area box{};
    };
    std::vector<Found> found;
    bool valid = false;
    std::uint64_t tree = 0, canvases = 0, settings = 0, readAt = 0;
    int frame = -1;
    // Changes whenever what was read, or the view placed through, differs from before.
    std::uint64_t changes = 0, viewSerial = 0;

    // Whether t or a transform above it up to `top` (all the way without one) was marked after
    // the epoch.
    static bool MarkedAbove(const engine::Transform* t, const engine::Transform* top, std::uint64_t epoch) {
        for (; t != nullptr && t != top; t = t->parent())
            if (t->changedHereAt() > epoch) return true;
        return false;
    }

    void Find(const engine::Canvas* root, const engine::Transform* t) {
        const engine::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        if (const auto* rect = engine::ComponentCast<const engine::RectTransform>(t))
            if (const auto* image = go->GetComponent<engine::Image>()) found.push_back({image, rect, root});
        for (const engine::Transform* child : t->children()) Find(root, child);
    }
    // Whether nothing in the canvas's tree, nor at an object above it (its parts, its being
    // shown, its place), changed after the epoch: what was found below it stands, and so does
    // whether it is a root.
    static bool StandsSince(const engine::Canvas* c, std::uint64_t epoch) {
        const engine::Transform* t = c->transform();
        return t->treeChangedAt() <= epoch && StandsFrom(t->parent(), epoch);
    }
    // The canvases of the world as last gathered (roots or not) and the run of `found` each holds.
    struct Span {
        const engine::Canvas* canvas;
        bool root;
        std::size_t first, last;
    };
    std::vector<Span> spans, previousSpans;
    std::vector<Found> previousFound;
    std::uint64_t gatheredAt = 0;
    // A canvas whose tree and whose objects above stand as at the last gathering keeps what was
    // found below it, as read then; the others are walked again.
    void Gather() {
        ++changes;
        ordered = false;
        runsKept = false;
        const bool kept = valid;
        const std::uint64_t epoch = gatheredAt;
        valid = true;
        tree = engine::TreeChanges();
        canvases = engine::Canvas::registryChanges();
        settings = engine::CanvasSettingChanges();
        gatheredAt = engine::Transform::ReadChangeEpoch();
        previousFound.swap(found);
        found.clear();
        previousSpans.swap(spans);
        spans.clear();
        if (!kept) previousSpans.clear();
        std::size_t next = 0;
        for (const engine::Canvas* c : engine::Canvas::maybeShown()) {
            if (!engine::IsLive(c) || c->renderMode() != engine::Canvas::RenderMode::WorldSpace ||
                !c->isActiveAndEnabled())
                continue;
            const Span* was = nullptr;
            if (next < previousSpans.size() && previousSpans[next].canvas == c) {
                was = &previousSpans[next++];
            } else {
                for (std::size_t i = 0; i < previousSpans.size(); ++i)
                    if (previousSpans[i].canvas == c) {
                        was = &previousSpans[i];
                        next = i + 1;
                        break;
                    }
            }
            const std::size_t first = found.size();
            if (was != nullptr && StandsSince(c, epoch)) {
                if (was->root)
                    found.insert(found.end(), previousFound.begin() + std::ptrdiff_t(was->first),
                                 previousFound.begin() + std::ptrdiff_t(was->last));
                spans.push_back({c, was->root, first, found.size()});
                continue;
            }
            const bool root = c->isRootCanvas();
            if (root) Find(c, c->transform());
            spans.push_back({c, root, first, found.size()});
        }
    }
    // The runs of `found` drawn in one canvas, each with its canvas's key as last read: a run
    // read in full whose canvas and pictures were not marked since has nothing new to read.
    struct Run {
        const engine::Canvas* root;
        std::size_t first, last;
        bool read = false;
        WorldLabelGuard::DrawKey key{0, 0};
    };
    std::vector<Run> runs;
    bool runsKept = false;
    void Read() {
        const std::uint64_t epoch = readAt;
        readAt = engine::Transform::ReadChangeEpoch();
        if (!runsKept) {
            runsKept = true;
            runs.clear();
            for (std::size_t i = 0; i < found.size(); ++i)
                if (runs.empty() || runs.back().root != found[i].root) runs.push_back({found[i].root, i, i + 1});
                else runs.back().last = i + 1;
        }
        // The pictures are found canvas by canvas: what lies above a canvas is looked at once.
        // A mark below a canvas marks the canvas too: one not marked since has none below.
        for (Run& run : runs) {
            const engine::Canvas* root = run.root;
            const bool rootMarked = MarkedAbove(root->transform(), nullptr, epoch);
            const bool belowMarked = root->transform()->changedAt() > epoch;
            const WorldLabelGuard::DrawKey rootKey = KeyOf(root);
            if (run.read && !rootMarked && !belowMarked && rootKey == run.key) continue;
            run.read = true;
            run.key = rootKey;
            for (std::size_t i = run.first; i < run.last; ++i) {
                Found& f = found[i];
                if (!f.read || rootMarked || (belowMarked && MarkedAbove(f.rect, root->transform(), epoch))) {
                    const bool was = f.read && f.seen;
                    const std::array<glm::vec3, 4> corners = f.corners;
                    const glm::vec3 rootAt = f.rootAt;
                    f.read = true;
                    f.seen = engine::IsLive(f.image) && f.image->isActiveAndEnabled() &&
                             f.image->color().a * engine::CanvasGroup::GetEffectiveAlpha(f.image->gameObject()) > 0.05f;
                    if (f.seen) {
                        f.corners = f.rect->GetWorldCorners();
                        for (std::size_t c = 0; c < f.corners.size(); ++c) {
                            f.cornersX[c] = f.corners[c].x;
                            f.cornersY[c] = f.corners[c].y;
                            f.cornersZ[c] = f.corners[c].z;
                        }
                        f.rootAt = f.root->transform()->position();
                    }
                    if (was != f.seen || (f.seen && (std::memcmp(&corners, &f.corners, sizeof corners) != 0 ||
                                                     std::memcmp(&rootAt, &f.rootAt, sizeof rootAt) != 0)))
                        ++changes;
                    if (was != f.seen) ordered = false;
                }
                if (f.seen) {
                    if (rootKey != f.key) {
                        ++changes;
                        ordered = false;
                    }
                    f.key = rootKey;
                }
            }
        }
        if (ordered) return;
        ordered = true;
        ++orders;
        order.clear();
        for (int i = 0; i < int(found.size()); ++i)
            if (found[std::size_t(i)].seen) order.push_back(i);
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return found[std::size_t(a)].key < found[std::size_t(b)].key; });
        drawn.clear();
        for (const int i : order) drawn.push_back(&found[std::size_t(i)]);
    }
    // The seen pictures by the order they are drawn in, and whether that stands since Read; `orders`
    // counts the orderings, so a place found in one serves while it stands.
    std::vector<int> order;
    std::vector<const Found*> drawn;  // the same, each as found
    bool ordered = false;
    std::uint64_t orders = 0;
    // The view the pictures are placed through in this frame; each picture is placed once a
    // frame, as a label drawn before it first asks.
    View view;
    float nearPlane = 0.f, farPlane = 0.f;
    std::uint64_t placing = 0;
    void Place(const View& now, const engine::Camera* camera) {
        if (now.serial != viewSerial) ++changes;
        viewSerial = now.serial;
        view = now;
        nearPlane = camera->nearClipPlane();
        farPlane = camera->farClipPlane();
        ++placing;
    }
    // Whether the picture lies in front of the camera, within its reach, and where.
    bool Placed(const Found& f) const {
        if (f.placedAt == placing) return f.front;
        f.placedAt = placing;
        f.front = false;
        const glm::mat4& m = view.projection.view;
        const glm::vec3& at = f.rootAt;
        const float z = (m[0][2] * at.x + m[1][2] * at.y) + (m[2][2] * at.z + m[3][2]);
        if (z <= nearPlane || z >= farPlane) return false;
        Area box;
#if defined(__SSE2__)
        if (!view.projection.orthographic) {
            f.front = PerspectiveArea(_mm_loadu_ps(f.cornersX.data()), _mm_loadu_ps(f.cornersY.data()),
                                      _mm_loadu_ps(f.cornersZ.data()), view.lanes, nearPlane, box, true);
        } else
#endif
            f.front = WorldLabelGuard::ScreenArea(f.corners, view.projection, nearPlane, box);
        f.box = box;
        return f.front;
    }
    // Whether a picture of another canvas drawn after `key` meets the box. `after` keeps where in
    // the order those begin, found again once the order or the key is another.
    bool Over(const Area& box, const engine::Canvas* own, const WorldLabelGuard::DrawKey& key,
              WorldLabelGuard::PicturesAfter& after) const {
        if (after.orders != orders || after.key != key) {
            after.orders = orders;
            after.key = key;
            after.first = std::size_t(std::upper_bound(order.begin(), order.end(), key,
                                                       [&](const WorldLabelGuard::DrawKey& k, int i) {
                                                           return k < found[std::size_t(i)].key;
                                                       }) -
                                      order.begin());
        }
        for (std::size_t at = after.first; at < drawn.size(); ++at) {
            const Found& f = *drawn[at];
            if (f.root != own && Placed(f) && f.box.Meets(box)) return true;
        }
        return false;
    }
};

// Never destroyed: the engine's reset at exit, after the statics, still clears it.
WorldPictures* s_pictures = nullptr;

// Reads and places the pictures once a frame, as first asked (see WorldPicturesSeen).
const WorldPictures& ReadWorldPictures(const View& view, const engine::Camera* camera, int frame) {
    if (s_pictures == nullptr) {
        s_pictures = new WorldPictures();
        // The count of changes goes on: a verdict kept from before never reads as current.
        engine::App::AddResetHook([] {
            const std::uint64_t changes = s_pictures->changes + 1, orders = s_pictures->orders + 1;
            *s_pictures = WorldPictures{};
            s_pictures->changes = changes;
            s_pictures->orders = orders;
        });
    }
    WorldPictures& pictures = *s_pictures;
    pictures.frame = frame;
    if (!pictures.valid || pictures.tree != engine::TreeChanges() ||
        pictures.canvases != engine::Canvas::registryChanges() || pictures.settings != engine::CanvasSettingChanges())
        pictures.Gather();
    pictures.Read();
    pictures.Place(view, camera);
    return pictures;
}

// The pictures as read and placed in frame `frame` (the frame now).
inline const WorldPictures& WorldPicturesSeen(const View& view, const engine::Camera* camera, int frame) {
    if (s_pictures != nullptr && s_pictures->frame == frame) return *s_pictures;
    return ReadWorldPictures(view, camera, frame);
}

// The guards of the standing labels seen, each holding its labels as they were last placed.
// Never destroyed: a scene torn down at exit, after the statics, still takes its labels off it.
// Made as first asked, without a guard variable: asked several times a label, every frame.
std::vector<WorldLabelGuard*>* s_standing = nullptr;
inline std::vector<WorldLabelGuard*>& Standing() {
    if (s_standing == nullptr) [[unlikely]]
        s_standing = new std::vector<WorldLabelGuard*>();
    return *s_standing;
}

// Changes whenever a guard joins or leaves the standing ones or its labels there move.
std::uint64_t& StandingChanges() {
    static std::uint64_t changes = 0;
    return changes;
}

// The same by the cells of the screen their labels cover, for the screen's size as last placed.
struct StandingCells {
    std::vector<WorldLabelGuard*> cells[Cells::kColumns * Cells::kRows];
    float width = 1.f, height = 1.f;
};
StandingCells* s_grid = nullptr;
[[gnu::always_inline]] inline StandingCells& StandingGrid() {
    if (s_grid == nullptr) [[unlikely]]
        s_grid = new StandingCells();
    return *s_grid;
}

// The standing numbers a label seen now lies over, as its verdict gathers them.
std::vector<WorldLabelGuard*> s_under;
// The screen areas of the texts a verdict places.
std::vector<Area> s_labels;

using Shown = WorldLabelGuard::Shown;

// What a frame reads of a text of the label, read again only once it or a transform above it
// changed. An empty text is not measured (nor its rect's corners read) until it has letters.
void Measure(Shown& shown) {
    shown.placed = false;
    shown.shown = !shown.text->text().empty();
    if (!shown.shown) return;
    (void)shown.rect->GetWorldCorners();  // a copy takes its place as its corners are first read
    shown.corners = shown.rect->GetLocalCorners();
    shown.width = shown.rect->rect().width;
    shown.measure = Vexa::Game::UI::MeasureText(*shown.text);
}

// The corners of a text in the world for its rect's world matrix m.
void Place(Shown& shown, const glm::mat4& m) {
    shown.placed = true;
    shown.world = m;
    for (std::size_t i = 0; i < shown.corners.size(); ++i) {
        const glm::vec3 corner = glm::vec3(m * glm::vec4(shown.corners[i], 1.f));
        shown.worldCorners[i] = corner;
        shown.cornersX[i] = corner.x;
        shown.cornersY[i] = corner.y;
        shown.cornersZ[i] = corner.z;
    }
}

// The screen area of the text's world corners, and whether all four lie beyond the near plane.
bool ScreenAreaOf(const Shown& shown, const View& view, float nearPlane, Area& area) {
#if defined(__SSE2__)
    if (!view.projection.orthographic)
        return PerspectiveArea(_mm_loadu_ps(shown.cornersX.data()), _mm_loadu_ps(shown.cornersY.data()),
                               _mm_loadu_ps(shown.cornersZ.data()), view.lanes, nearPlane, area, true);
#endif
    return WorldLabelGuard::ScreenArea(shown.worldCorners, view.projection, nearPlane, area);
}

// Whether no text with letters lies wholly beyond the near plane: then none is placed on the
// screen. Perspective views stop at the first corner short of it.
bool NoneInFront(const std::vector<Shown>& texts, const View& view, float nearPlane) {
    for (const Shown& shown : texts) {
        if (!shown.shown) continue;
        Area box;
        if (ScreenAreaOf(shown, view, nearPlane, box)) return false;
    }
    return true;
}

// The enabled texts on the active rects at and below t, from the top down.
void FindTexts(const engine::Transform* t, std::vector<Shown>& found) {
    const engine::GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (const auto* rect = engine::ComponentCast<const engine::RectTransform>(t))
        if (const auto* text = go->GetComponent<engine::Text>(); text != nullptr && text->isActiveAndEnabled()) {
            Shown& shown = found.emplace_back();
            shown.rect = rect;
            shown.text = text;
            Measure(shown);
        }
    for (const engine::Transform* child : t->children()) FindTexts(child, found);
}

// Whether the transform, or one above it up to top, moved or changed its looks after the epoch.
bool ChangedAbove(const engine::Transform* t, const engine::Transform* top, std::uint64_t epoch) {
    for (; t != nullptr; t = t->parent()) {
        if (t->changedHereAt() > epoch) return true;
        if (t == top) break;
    }
    return false;
}

}  // namespace

bool WorldLabelGuard::ScreenArea(const std::array<glm::vec3, 4>& corners, const engine::Camera::Projection& projection,
                                 float nearPlane, Area& area) {
#if defined(__SSE2__)
    if (!projection.orthographic) {
        const glm::vec3 *a = &corners[0], *b = &corners[1], *c = &corners[2], *d = &corners[3];
        return PerspectiveArea(_mm_setr_ps(a->x, b->x, c->x, d->x), _mm_setr_ps(a->y, b->y, c->y, d->y),
                               _mm_setr_ps(a->z, b->z, c->z, d->z), Lanes(projection), nearPlane, area);
    }
#endif
    bool front = true;
    for (const glm::vec3& corner : corners) {
        const glm::vec3 p = projection.WorldToScreenPoint(corner);
        front = front && p.z > nearPlane;
        area.Add(glm::vec2(p));
    }
    return front;
}

namespace {
WorldLabelGuard::Check* s_check = nullptr;
}  // namespace

void WorldLabelGuard::SetCheck(Check* check) { s_check = check; }

WorldLabelGuard::~WorldLabelGuard() {
    if (s_check != nullptr) s_check->Gone(*this);
    Forget();
}

void WorldLabelGuard::Cover(const CellRange& range) {
    StandingCells& grid = StandingGrid();
    const CellRange& was = _cells;
    if (was == range) return;
    for (int y = was[1]; y <= was[3]; ++y)
        for (int x = was[0]; x <= was[2]; ++x) {
            std::vector<WorldLabelGuard*>& cell = grid.cells[y * Cells::kColumns + x];
            const auto at = std::find(cell.begin(), cell.end(), this);
            if (at == cell.end()) continue;
            *at = cell.back();
            cell.pop_back();
        }
    _cells = range;
    for (int y = range[1]; y <= range[3]; ++y)
        for (int x = range[0]; x <= range[2]; ++x) grid.cells[y * Cells::kColumns + x].push_back(this);
}

void WorldLabelGuard::Forget() {
    if (_standingAt < 0) return;
    Cover(kNoCells);
    std::vector<WorldLabelGuard*>& standing = Standing();
    WorldLabelGuard* last = standing.back();
    standing[std::size_t(int(_standingAt))] = last;
    last->_standingAt = int(_standingAt);
    standing.pop_back();
    _standingAt = -1;
    _standing.clear();
    ++StandingChanges();
}

void WorldLabelGuard::Stand(const std::vector<Area>& labels, float width, float height) {
    std::vector<Area>& was = _standing;
    // Compared bit for bit and taken in one pass: those that differ are copied.
    bool same = _standingAt >= 0;
    if (was.size() == labels.size()) {
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (std::memcmp(&was[i], &labels[i], sizeof(Area)) != 0) {
                same = false;
                was[i] = labels[i];
            }
    } else {
        same = false;
        was = labels;
    }
    if (!same) {
        ++StandingChanges();
    } else if (!labels.empty() && StandingGrid().width == width && StandingGrid().height == height) {
        return;  // standing as placed, in the cells it covers
    }
    if (labels.empty()) return;
    if (_standingAt < 0) {
        _standingAt = int(Standing().size());
        Standing().push_back(this);
    }
    // The screen's size changed: every standing label takes the cells of the new one.
    StandingCells& grid = StandingGrid();
    if (grid.width != width || grid.height != height) {
        grid.width = width;
        grid.height = height;
        for (WorldLabelGuard* guard : Standing()) {
            guard->Cover(kNoCells);
            Area its;
            for (const Area& label : guard->_standing) {
                its.Add(label.low);
                its.Add(label.high);
            }
            guard->Cover(Cells::Of(its, width, height));
        }
        return;
    }
    Area all;
    for (const Area& label : labels) {
        all.Add(label.low);
        all.Add(label.high);
    }
    Cover(Cells::Of(all, width, height));
}

// Calls `f` with each standing guard whose cells meet the box, until it returns true.
template <typename F>
bool WorldLabelGuard::AnyStandingNear(const Area& box, F&& f) {
    StandingCells& grid = StandingGrid();
    const CellRange r = Cells::Of(box, grid.width, grid.height);
    for (int y = r[1]; y <= r[3]; ++y)
        for (int x = r[0]; x <= r[2]; ++x)
            for (WorldLabelGuard* guard : grid.cells[y * Cells::kColumns + x])
                if (f(guard)) return true;
    return false;
}

// Inline: the text met last, if still there, ends most asks.
[[gnu::always_inline]] inline bool WorldLabelGuard::MeetsScreenText(const Area& label) {
    const ScreenTextBands& screen = ScreenTexts(_ranAt);  // placed in this frame
    // Asked only for a label on the screen (grown by the margin): one over the whole screen meets it.
    if (screen.cover >= 0) return true;
    // The text met last, if still there, still meets it; or it lies within an area that meets
    // none of the texts, as long as the texts gathered since changed none near it.
    if (_metText >= 0 && std::size_t(int(_metText)) < screen.texts.size() &&
        screen.texts[std::size_t(int(_metText))].Meets(label))
        return true;
    return MeetsOtherScreenText(label);
}

bool WorldLabelGuard::MeetsOtherScreenText(const Area& label) {
    const ScreenTextBands& screen = ScreenTexts(_ranAt);
    const Area& clear = _clear;
    if (clear.low.x <= label.low.x && clear.low.y <= label.low.y && label.high.x <= clear.high.x &&
        label.high.y <= clear.high.y) {
        bool kept = screen.builds - _clearAt < std::uint64_t(ScreenTextBands::kChangesKept);
        for (std::uint64_t b = _clearAt + 1; kept && b <= screen.builds; ++b)
            kept = !screen.changes[b % ScreenTextBands::kChangesKept].Meets(clear);
        if (kept) {
            _clearAt = screen.builds;
            return false;
        }
        _clear = Area{};
    }
    const int met = screen.Meet(label);
    if (met >= 0) {
        _metText = met;
        return true;
    }
    // Room for the label to move a while without reading the texts again: up to just short of
    // the nearest text, checked.
    if (!std::isfinite(label.low.y) || !std::isfinite(label.high.y)) {
        _clear = Area{};
        return false;
    }
    float gap = kClearRoom;
    screen.Fill();
    for (int b = screen.Band(label.low.y - kClearRoom), last = screen.Band(label.high.y + kClearRoom); b <= last; ++b)
        for (int i : screen.bands[b]) {
            const Area& text = screen.texts[std::size_t(i)];
            gap = std::min(gap, std::max(std::max(text.low.x - label.high.x, label.low.x - text.high.x),
                                         std::max(text.low.y - label.high.y, label.low.y - text.high.y)));
        }
    Area room = label;
    if (gap > 1.f) {
        room.low -= glm::vec2(gap - 0.5f);
        room.high += glm::vec2(gap - 0.5f);
    }
    const bool finite = std::isfinite(room.low.x) && std::isfinite(room.low.y) && std::isfinite(room.high.x) &&
                        std::isfinite(room.high.y);
    if (finite && screen.Meet(room) < 0) {
        _clear = room;
        _clearAt = screen.builds;
    } else {
        _clear = Area{};
    }
    return false;
}

bool WorldLabelGuard::OverlaidByStanding(const Area& label, std::vector<WorldLabelGuard*>& under) {
    const DrawKey& mine = _key;
    const int frame = _ranAt;
    return AnyStandingNear(label, [&](WorldLabelGuard* guard) {
        if (guard == this) return false;
        const DrawKey& theirs = guard->_key;
        if (mine < theirs) return HiddenBy(guard, label);
        // Drawn before it and placed this frame: in the same look, what gives way should it stand.
        if (guard->_ranAt == frame && theirs < mine)
            for (const Area& other : guard->_standing)
                if (other.Meets(label)) {
                    if (std::find(under.begin(), under.end(), guard) == under.end()) under.push_back(guard);
                    break;
                }
        return false;
    });
}

// Whether a standing number of guard lies over the label: then it is the hider looked at first.
bool WorldLabelGuard::HiddenBy(const WorldLabelGuard* guard, const Area& label) {
    for (const Area& standing : guard->_standing)
        if (standing.Meets(label)) {
            _hider = guard;
            _hiderAt = int(guard->_standingAt);
            return true;
        }
    return false;
}

// Inline: asked for most labels seen on the screen, every frame.
[[gnu::always_inline]] inline bool WorldLabelGuard::StillUnderHider(const Area& label) const {
    const WorldLabelGuard* hider = _hider;
    const int at = _hiderAt;
    const std::vector<WorldLabelGuard*>& standing = Standing();
    // Still in its place among those standing: still there, its labels as placed last.
    if (hider == nullptr || hider == this || at < 0 || std::size_t(at) >= standing.size() ||
        standing[std::size_t(at)] != hider)
        return false;
    if (!givesWay && !(static_cast<const DrawKey&>(_key) < static_cast<const DrawKey&>(hider->_key))) return false;
    for (const Area& box : hider->_standing)
        if (box.Meets(label)) return true;
    return false;
}

void WorldLabelGuard::Overlay(float margin, std::vector<WorldLabelGuard*>& under, std::uint32_t looked) {
    // A standing number drawn before this one, placed already this frame, gives way to it here.
    // The labels looked at for numbers over them (by bit) found those under them already.
    const std::vector<Area>& standing = _standing;
    const int frame = _ranAt;
    const DrawKey& key = _key;
    for (std::size_t i = 0; i < standing.size(); ++i) {
        if (i < 32 && (looked >> i & 1u) != 0) continue;
        Area mine = standing[i];
        mine.low -= glm::vec2(margin);
        mine.high += glm::vec2(margin);
        AnyStandingNear(mine, [&](WorldLabelGuard* guard) {
            if (guard == this || guard->_ranAt != frame || !(static_cast<const DrawKey&>(guard->_key) < key))
                return false;
            for (const Area& other : guard->_standing)
                if (other.Meets(mine) && std::find(under.begin(), under.end(), guard) == under.end()) {
                    under.push_back(guard);
                    break;
                }
            return false;
        });
    }
    for (WorldLabelGuard* guard : under) {
        guard->Forget();
        guard->_seen = false;
        guard->_group->SetAlpha(0.f);
    }
}

void WorldLabelGuard::Awake() {
    _group = GetComponent<engine::CanvasGroup>();
    if (_group == nullptr) _group = gameObject()->AddComponent<engine::CanvasGroup>();
    _group->SetInteractable(false);
    _group->SetBlocksRaycasts(false);
}

void WorldLabelGuard::OnDisable() {
    if (s_check != nullptr) s_check->Disabled(*this);
    Forget();
    _stampKept = false;
    if (_group != nullptr) _group->SetAlpha(1.f);
    _seen = true;
}

// Inline in LateUpdate, its one caller: every label decides each frame.
[[gnu::always_inline]] inline void WorldLabelGuard::Decide() {
    const engine::Camera* camera = engine::Camera::main();
    if (_group == nullptr || camera == nullptr) return;
    bool seen = true;
    // Whether the label's texts stand as at its last verdict: found, measured and placed alike.
    bool still = _stampKept;
    // The label's texts, found again only once the tree below the label changed, and measured
    // again only once they moved or changed.
    const engine::Transform* top = transform();
    if (!_textsKept || top->treeChangedAt() > _textsReadAt) {
        _textsReadAt = engine::Transform::ReadChangeEpoch();
        _textsKept = true;
        _texts.clear();
        FindTexts(top, _texts);
        still = false;
    } else if (top->changedAt() > _textsReadAt) {
        const std::uint64_t readAt = _textsReadAt;
        _textsReadAt = engine::Transform::ReadChangeEpoch();
        for (Shown& shown : _texts)
            if (ChangedAbove(shown.rect, top, readAt)) {
                Measure(shown);
                still = false;
            }
    }
    // The texts with letters, placed where their world matrix changed.
    bool any = false;
    for (Shown& shown : _texts) {
        if (!shown.shown) continue;
        any = true;
        // World values not worked out again since placed: the same matrix.
        if (shown.placed && shown.worldSerial != 0 && shown.rect->worldSerial() == shown.worldSerial) continue;
        const glm::mat4 m = shown.rect->localToWorldMatrix();
        shown.worldSerial = shown.rect->worldSerial();
        if (!shown.placed || !SameBits(m, shown.world)) {
            Place(shown, m);
            still = false;
        }
    }
    // No text with letters: nothing to place, whatever the view. Seen, standing nowhere, with no
    // place to measure the next move from; the next verdict with letters reads everything anew.
    if (!any) {
        _ranAt = engine::Time::frameCount();
        _lastLow = glm::vec2(1e9f);
        _stillLast = true;
        _behind = true;
        _stamp = Stamp{};
        _stampKept = true;
        if (!givesWay) Forget();
        if (!_seen) {
            _seen = true;
            _group->SetAlpha(1.f);
        }
        return;
    }
    const View& view = ViewOf(camera);
    const float width = view.width, height = view.height, margin = view.margin;
    const int frame = engine::Time::frameCount();
    _ranAt = frame;
    const float nearPlane = camera->nearClipPlane();
    // Nothing the last verdict read has changed: it stands, and so does what it did to others.
    const auto unchanged = [&] {
        const Stamp& was = _stamp;
        if (was.camera != camera || was.view != view.serial || was.nearPlane != nearPlane) return false;
        if (!was.labels) return true;
        if (was.tree != engine::TreeChanges() || was.settings != engine::CanvasSettingChanges()) return false;
        // Each read at the point of the frame a verdict worked out again would read it.
        if (was.readTexts && was.texts != ScreenTexts(frame).builds) return false;
        if (was.readPictures && was.pictures != WorldPicturesSeen(view, camera, frame).changes) return false;
        return !was.readStanding || was.standing == StandingChanges();
    };
    if (still && _stillLast && unchanged()) return;
    // Its texts as placed for the last verdict, which found none in front of the camera, and none
    // in front still: seen, standing nowhere, reading nothing else, as that verdict.
    if (still && _stillLast && _behind && _seen && _standingAt < 0 && NoneInFront(_texts, view, nearPlane)) {
        Stamp& stamp = _stamp;
        stamp.camera = camera;
        stamp.view = view.serial;
        stamp.nearPlane = nearPlane;
        return;
    }

    // The texts with all four corners beyond the near plane.
    std::vector<Area>& labels = s_labels;
    labels.clear();
    for (const Shown& shown : _texts) {
        if (!shown.shown) continue;
        Area box;
        if (ScreenAreaOf(shown, view, nearPlane, box)) {
            const float perUnit = shown.width > 0 ? (box.high.x - box.low.x) / shown.width : 0.f;
            labels.push_back(Vexa::Game::UI::TextInk(shown.measure, box, perUnit));
        }
    }
    // The camera may move after this in the frame: the room kept grows by the last frame's move.
    Area all;
    for (const Area& label : labels) {
        all.Add(label.low);
        all.Add(label.high);
    }
    glm::vec2 moved(0.f);
    if (!labels.empty() && static_cast<const glm::vec2&>(_lastLow) != glm::vec2(1e9f)) {
        // fabs rather than glm::abs: the sign bit cleared, with no compare. It differs only in the
        // sign of a zero or a NaN, which add to the room and compare with 0 alike.
        const glm::vec2 d = all.low - static_cast<const glm::vec2&>(_lastLow);
        moved = {std::fabs(d.x), std::fabs(d.y)};
    }
    _lastLow = labels.empty() ? glm::vec2(1e9f) : all.low;
    _stillLast = moved == glm::vec2(0.f);
    _behind = labels.empty();
    const glm::vec2 room = glm::vec2(margin) + moved;
    const Area screen{room, {width - room.x, height - room.y}};
    const engine::Canvas* own = nullptr;
    // Written in place: every field as a new stamp's.
    Stamp& stamp = _stamp;
    stamp.camera = camera;
    stamp.view = view.serial;
    stamp.nearPlane = nearPlane;
    stamp.labels = !labels.empty();
    stamp.tree = stamp.settings = 0;
    stamp.readTexts = stamp.readPictures = stamp.readStanding = false;
    stamp.texts = stamp.pictures = stamp.standing = 0;
    if (!labels.empty()) {
        // Which canvas the label is drawn in changes only with the tree.
        if (!_rootKnown || (_rootAt != engine::TreeChanges() && !StandsFrom(transform(), _rootReadAt))) [[unlikely]] {
            _rootReadAt = engine::Transform::ReadChangeEpoch();
            const engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
            _root = canvas != nullptr ? canvas->rootCanvas() : nullptr;
            _rootKnown = true;
        }
        _rootAt = engine::TreeChanges();
        own = _root;
        _key = own != nullptr ? KeyOf(own) : DrawKey{std::numeric_limits<int>::min(), 0};
        stamp.tree = engine::TreeChanges();
        stamp.settings = engine::CanvasSettingChanges();
    }
    const DrawKey key = static_cast<const DrawKey&>(_key);
    const WorldPictures* pictures = nullptr;  // read once a frame: the first ask reads them
    // Whether the standing numbers under it were gathered, and the labels looked at (by bit).
    bool gathered = false;
    std::uint32_t looked = 0;
    for (std::size_t index = 0; index < labels.size(); ++index) {
        Area label = labels[index];
        // Wholly off the screen it is not drawn anyway; partly, the edge would cut it.
        if (!label.Meets(Area{{0.f, 0.f}, {width, height}})) continue;
        // Any one reason hides it: the number that hid it last, if still over it, is looked at first
        // (before the edge, which would hide it as well).
        const Area grown{label.low - glm::vec2(margin), label.high + glm::vec2(margin)};
        if (StillUnderHider(grown)) {
            stamp.readStanding = true;
            seen = false;
            break;
        }
        if (label.low.x < screen.low.x || label.low.y < screen.low.y || label.high.x > screen.high.x ||
            label.high.y > screen.high.y) {
            seen = false;
            break;
        }
        label = grown;
        stamp.readTexts = true;
        if (MeetsScreenText(label)) seen = false;
        if (givesWay) {
            stamp.readStanding = true;
            const bool meets = AnyStandingNear(
                label, [&](const WorldLabelGuard* guard) { return guard != this && HiddenBy(guard, label); });
            if (meets) seen = false;
        }
        // Under a picture of another canvas of the world drawn after it (a gate's bar), or a
        // standing number drawn after it.
        if (seen) {
            stamp.readPictures = true;
            if (pictures == nullptr) pictures = &WorldPicturesSeen(view, camera, frame);
            if (pictures->Over(label, own, key, _picturesAfter)) seen = false;
        }
        if (seen && !givesWay) {
            stamp.readStanding = true;
            if (!gathered) {
                gathered = true;
                s_under.clear();
            }
            if (OverlaidByStanding(label, s_under)) seen = false;
            if (index < 32) looked |= 1u << index;
        }
        if (!seen) break;
    }
    if (!givesWay) {
        if (seen && !labels.empty()) {
            stamp.readStanding = true;
            const StandingCells& grid = StandingGrid();
            const float gridWidth = grid.width, gridHeight = grid.height;
            Stand(labels, width, height);
            // Cells of another screen's size: each label looks again.
            if (!gathered || grid.width != gridWidth || grid.height != gridHeight) {
                s_under.clear();
                looked = 0;
            }
            // Every label looked at, and none under them: nothing to lay over (the common case).
            const std::size_t count = labels.size();
            if (!s_under.empty() || count > 32 || looked != (count == 32 ? ~0u : (1u << count) - 1u))
                Overlay(margin, s_under, looked);
        } else {
            Forget();
        }
    }
    if (seen != _seen) {
        _seen = seen;
        _group->SetAlpha(seen ? 1.f : 0.f);
    }
    if (stamp.readTexts) stamp.texts = ScreenTexts(frame).builds;
    if (stamp.readPictures) stamp.pictures = pictures->changes;
    if (stamp.readStanding) stamp.standing = StandingChanges();
    _stampKept = true;
}

void WorldLabelGuard::LateUpdate() {
    if (s_check != nullptr) s_check->Deciding(*this);
    Decide();
}

}  // namespace Vexa::Game::UI::Components::FloatingText
