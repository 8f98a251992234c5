/*
 * Draws one frame of the game through SDL: scene meshes, colliders and particles as flat-shaded
 * triangles sorted far to near, then the canvases' panels, pictures and texts over them. DrawFrame
 * is the way in; it sets the frame number, scale, offset, cover and blend mode that the other
 * drawing methods read, so they work only inside it. With SDL's software renderer the scene and
 * the fans are filled in memory pictures and copied over; otherwise triangles go to
 * SDL_RenderGeometry. Text, picture and shape textures are cached by content, stamped with the
 * frame that used them and dropped when idle.
 */
#include "app/viewer/Painter.h"

#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include "content/prefabs/MeshFallbacks.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/combat/WeaponController.h"
#include "game/runner/CharacterManager.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Screen.h"
#include "platform/canvas/Text.h"
#include "platform/engine/BoundedJson.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace vexa::app::viewer {
namespace {

constexpr float kPi = 3.14159265f;
// A direction in world space. AddMesh takes its normals from world positions too, so a face keeps
// its shade when the camera moves.
const glm::vec3 kLight = glm::normalize(glm::vec3(0.35f, 0.9f, -0.3f));
// Used for a material that is null or has no "_Color", and for a mesh whose renderer lists no
// materials at all.
const glm::vec4 kNoMaterialColor{0.8f, 0.8f, 0.8f, 1.f};
// Text images not drawn for this many frames are let go.
constexpr long kTextKeepFrames = 90;
// The size the picture font's glyphs are made at (its bitmaps' own size).
constexpr int kPictureSize = 109;
// A spriteless image left white is a plain panel of this colour.
const glm::vec4 kPlainPanel{0.2f, 0.26f, 0.38f, 1.f};
// Panels: corner radius and edge, in screen pixels at most.
constexpr float kPanelRadius = 6.f;
constexpr float kPanelEdge = 2.f;
// Frames: the edge's width and how dark their inside is.
constexpr float kFrameEdge = 3.f;
constexpr float kFrameInside = 0.3f;
// Texts carry an outline this wide (screen pixels) in a dark or light shade against their colour.
constexpr int kTextOutline = 1;
// Texts standing in the world (damage numbers, gate and health numbers) cross whatever the scene
// shows behind them: their outline is an eighth of their size, 2 to 6 output pixels, so they
// read against it.
constexpr int kWorldOutlineShare = 8;
constexpr int kWorldOutlineLeast = 2, kWorldOutlineMost = 6;
// Texts drawn smaller than this many pixels (far world labels) would be blots that run into
// their neighbours: they are left out.
constexpr int kSmallestTextPixels = 4;

// Relative luminance of an sRGB colour: the channels are made linear before weighting, so the
// result does not follow the raw values. A grey of 0.5 gives about 0.21, not 0.5.
float Luminance(const glm::vec3& c) {
    const auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

SDL_Color ToSdl(const glm::vec4& c) {
    // Clamped before the cast, because tints and shades are products that may leave 0 to 1 and a
    // Uint8 would wrap. Rounded to nearest: 0.5 becomes 128.
    const auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

glm::vec4 MaterialColor(const engine::Material* material) {
    if (material == nullptr || !material->HasProperty("_Color")) return kNoMaterialColor;
    return material->color();
}

// Keeps the part of a view-space triangle in front of the near plane: its corners, at most four.
int ClipNear(const glm::vec3 (&in)[3], float nearZ, glm::vec3 (&out)[4]) {
    // Walks the three edges in order, so the corners come out in winding order and can be drawn as
    // a fan. One corner behind the plane leaves four, two leave three, three leave none.
    int n = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::vec3& a = in[i];
        const glm::vec3& b = in[(i + 1) % 3];
        const bool aIn = a.z >= nearZ, bIn = b.z >= nearZ;
        if (aIn) out[n++] = a;
        // The ends lie on different sides here, so their depths differ and the divisor is not
        // zero. With the plane at 0.1 and an edge from z 1 to z -1, the share is 0.45 and the new
        // corner lands at z 0.1.
        if (aIn != bIn) out[n++] = a + (b - a) * ((nearZ - a.z) / (b.z - a.z));
    }
    return n;
}

// Troops stand out from the road: the colour of their weapon's rarity in this era (orange when
// it has none), solid, in a dark outline.
const glm::vec4 kTroopColor{0.95f, 0.5f, 0.15f, 1.f};
// Goes to AddMesh as the one colour of the enlarged copy of a troop's mesh, so it stands for
// whatever sub-meshes that copy has.
const glm::vec4 kTroopOutline{0.05f, 0.05f, 0.08f, 1.f};
// Scales about the mesh's own origin: the rim comes out even round a mesh centred there, and wider
// on the far side of one that is not.
constexpr float kOutlineGrow = 1.18f;

// Finds the troop's weapon row through its character manager and looks for the anvil of the
// current era that carries the same row, compared by pointer. A missing link on the way, or no
// matching anvil with a rarity, gives the default orange.
glm::vec4 TroopColor(const engine::GameObject& troop) {
    using Vexa::Game::Components::Characters::CharacterManager;
    auto* manager = troop.GetComponent<CharacterManager>();
    auto* controller = manager != nullptr ? manager->GetWeaponController() : nullptr;
    const DB_Weapons* weapon = controller != nullptr ? controller->WeaponRow() : nullptr;
    const DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    if (weapon == nullptr || era == nullptr) return kTroopColor;
    // The first matching anvil decides. Its colour's alpha is replaced by 1, so a troop is solid
    // whatever the data holds.
    for (DB_Anvil* anvil : era->Anvil())
        if (anvil != nullptr && anvil->Weapon() == weapon && anvil->Rarity() != nullptr)
            return glm::vec4(glm::vec3(anvil->Rarity()->RarityColor()), 1.f);
    return kTroopColor;
}

}  // namespace

// A failed TTF_Init is logged and the painter lives on: fonts then fail to open, while the scene
// and the panels still draw. The renderer is borrowed, not owned.
Painter::Painter(SDL_Renderer* renderer) : _renderer(renderer) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        engine::Debug::LogError(std::string("viewer: no text: ") + TTF_GetError());
}

// The textures belong to the renderer given to the constructor, and destroying an SDL renderer
// frees its textures, so the painter has to go before the renderer does.
Painter::~Painter() {
    if (_sceneTexture != nullptr) SDL_DestroyTexture(_sceneTexture);
    if (_shapeTexture != nullptr) SDL_DestroyTexture(_shapeTexture);
    // A shape's entry may hold no texture: it was seen in one frame so far, or it is marked as
    // left to the renderer.
    for (auto& [key, image] : _shapes)
        if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
    for (auto& [key, image] : _texts) SDL_DestroyTexture(image.texture);
    for (auto& [key, image] : _pictures) SDL_DestroyTexture(image.texture);
    for (auto& [size, font] : _fonts) TTF_CloseFont(font);
    if (_pictureFont != nullptr) TTF_CloseFont(_pictureFont);
}

// Reads the whole file into locals and swaps them in at the end, so a failure at any check returns
// false with the reason and leaves the earlier looks and picture font in place.
bool Painter::LoadSpriteLooks(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    const auto fail = [&](const std::string& why) {
        if (error) *error = "the sprite looks '" + file + "': " + why;
        return false;
    };
    if (!in.is_open()) return fail("cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json doc;
    std::string unreadable;
    if (!engine::ParseJsonBounded(text, doc, &unreadable)) return fail("not JSON: " + unreadable);
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object())
        return fail("no \"sprites\" object");
    std::map<std::string, SpriteLook> looks;
    for (const auto& [name, value] : doc["sprites"].items()) {
        SpriteLook look;
        // The kinds are tried in a fixed order: an entry with both a picture and a panel counts as
        // a picture, and "sliced" is looked at last.
        if (value.is_object() && value.contains("picture") && value["picture"].is_string()) {
            look.picture = value["picture"].get<std::string>();
        } else if (value.is_object() && value.contains("panel") && value["panel"].is_array() &&
                   value["panel"].size() == 4) {
            for (int i = 0; i < 4; ++i) {
                if (!value["panel"][std::size_t(i)].is_number())
                    return fail("'" + name + "' has a panel colour that is not four numbers");
                // Taken as it stands, with no range check here; the value is clamped when ToSdl
                // turns the final colour into bytes.
                look.panel[i] = value["panel"][std::size_t(i)].get<float>();
            }
        } else if (value.is_object() && value.value("sliced", false)) {
            look.sliced = true;
        } else {
            return fail("'" + name + "' is neither a picture nor a panel nor sliced");
        }
        looks[name] = look;
    }
    const std::string font = doc.value("font", std::string());
    // The font is required even when no entry names a picture: an empty or absent "font" fails the
    // load like one that cannot be opened.
    TTF_Font* pictures = font.empty() ? nullptr : TTF_OpenFont(font.c_str(), kPictureSize);
    if (pictures == nullptr) return fail("cannot open the picture font '" + font + "': " + TTF_GetError());
    // The old font is closed only now that the new one is open, so a failed load never leaves a
    // closed font behind in the member.
    if (_pictureFont != nullptr) TTF_CloseFont(_pictureFont);
    _pictureFont = pictures;
    _looks = std::move(looks);
    return true;
}

bool Painter::LoadFont(const std::string& file, std::string* error) {
    // Opened at an arbitrary size just to learn whether the file is a usable font. Font() opens
    // the sizes that are really drawn, when they are first asked for.
    TTF_Font* probe = TTF_OpenFont(file.c_str(), 16);
    if (probe == nullptr) {
        if (error) *error = "cannot open the font '" + file + "': " + TTF_GetError();
        return false;
    }
    TTF_CloseFont(probe);
    _fontFile = file;
    return true;
}

// Returns the font at a pixel size and outline width, opening it on first use. The painter keeps
// ownership until its destructor, so callers must not close it. Null means no font file is set or
// it would not open.
TTF_Font* Painter::Font(int pixels, int outline) {
    if (_fontFile.empty()) return nullptr;
    pixels = std::clamp(pixels, 4, 400);
    // The outline is part of the key because SDL_ttf stores it in the font itself: the fill and
    // its outline need two separate fonts of one size. The size is clamped first, so 500 and 400
    // share an entry.
    const std::pair<int, int> key{pixels, std::max(0, outline)};
    auto found = _fonts.find(key);
    if (found != _fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(_fontFile.c_str(), pixels);
    if (font != nullptr && key.second > 0) TTF_SetFontOutline(font, key.second);
    // A failure is stored as null too, so a size that does not open is tried once and not again
    // for each text in each frame.
    _fonts[key] = font;
    return font;
}

// The order matters: sizes and scale first, since FindCover and the projections read them; then
// the blend mode and the choice of filler; then scene, canvases and the ageing of the caches,
// which relies on this frame's stamps.
void Painter::DrawFrame() {
    ++_frame;
    _triangles = 0;
    _drawnTexts.clear();
    // The game's screen, scaled to fit the output and centred.
    _width = engine::Screen::width();
    _height = engine::Screen::height();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(_renderer, &outW, &outH);
    // The smaller ratio wins so that both sides fit. A 1080 by 1920 game in a 540 by 1000 output
    // gives 0.5 (the other ratio is 0.52) and an offset of 0, 20: a band of 20 pixels above and
    // below.
    _scale = std::min(float(outW) / float(_width), float(outH) / float(_height));
    _offset = {(float(outW) - float(_width) * _scale) * 0.5f, (float(outH) - float(_height) * _scale) * 0.5f};
    engine::Camera* camera = engine::Camera::main();
    const SDL_Color bg = ToSdl(camera ? camera->backgroundColor() : glm::vec4(0.f, 0.f, 0.f, 1.f));
    // Built back from the rounded bytes, so DrawCover mixes its colours from the very values the
    // clear leaves in the output. Alpha is forced to full.
    _background = glm::vec4(bg.r, bg.g, bg.b, 255) / 255.f;
    // Under a screen that covers the whole game screen all but unseen, the scene and what the
    // canvases drew before that screen do not show: they are not drawn.
    _cover = _plainScene ? nullptr : FindCover();
    // With no camera the scene step is skipped and the raster gets no size, so the output is
    // cleared directly and the cover is painted on that.
    if (_cover != nullptr) camera = nullptr;
    // Read before drawing begins: Geometry and DrawCover switch the mode for opaque fills and put
    // this one back.
    SDL_GetRenderDrawBlendMode(_renderer, &_blend);
    SDL_RendererInfo info{};
    const bool software =
        !_plainScene && SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // On the software renderer the scene is filled here, in a picture of the output's size
    // cleared to the background, by the renderer's own rules but a row's run at a time; on a
    // graphics device, the device fills the triangles.
    _ownFill = software;
    _outSize = {outW, outH};
    // A size of zero means no raster this frame. The clear below, DrawScene and the copy to the
    // output test the raster's width for that, so they agree on who fills the triangles.
    _raster.Clear(software && camera != nullptr ? outW : 0, software && camera != nullptr ? outH : 0,
                  0xff000000u | std::uint32_t(bg.r) << 16 | std::uint32_t(bg.g) << 8 | bg.b);
    // With a raster the output needs no clear, because ShowRaster's copy replaces the pixels of
    // the whole output.
    if (_raster.width() == 0) {
        SDL_SetRenderDrawColor(_renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(_renderer);
    }
    if (camera != nullptr) DrawScene(*camera);
    if (_raster.width() > 0) ShowRaster();
    DrawCanvases();
    // An image last used in frame 10 survives through frame 100 and goes in frame 101. One that
    // shows again later is made anew.
    for (auto* images : {&_texts, &_pictures})
        for (auto it = images->begin(); it != images->end();) {
            if (_frame - it->second.lastUsed > kTextKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = images->erase(it);
            } else {
                ++it;
            }
        }
    // Entries without a texture age as well, so a shape marked as the renderer's loses that mark
    // once idle, and one seen in a single frame leaves nothing behind.
    for (auto it = _shapes.begin(); it != _shapes.end();) {
        if (_frame - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = _shapes.erase(it);
        } else {
            ++it;
        }
    }
}

// Counts, for each of the six planes, how many box corners lie beyond it. A box with some corners
// off the left and the rest off the right is kept, since its middle may cross the view. The test
// can keep a mesh that is not seen; AddMesh then spends time on it and no more.
bool Painter::OutOfView(const engine::Camera& camera, const engine::Mesh& mesh, const glm::mat4& toView) const {
    // The mesh's box (a little larger, for rounding) in the camera's space: out of view when all
    // its corners lie beyond one plane of what the camera sees, so no triangle of it reaches the
    // output (the planes are widened a little too).
    const engine::Bounds& bounds = mesh.bounds();
    // The constant part matters for a flat mesh, whose box has no thickness along one axis and
    // would get no margin from the share alone.
    const glm::vec3 pad = glm::abs(bounds.extents) * 1e-3f + glm::vec3(1e-3f);
    const glm::vec3 lo = bounds.center - bounds.extents - pad, hi = bounds.center + bounds.extents + pad;
    const bool ortho = camera.orthographic();
    const float nearZ = std::max(camera.nearClipPlane(), 0.01f), farZ = camera.farClipPlane();
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView()) * 0.5f) * 1.02f;
    const float halfH = camera.orthographicSize() * 1.02f, halfW = halfH * camera.aspect();
    const float aspect = camera.aspect();
    int nearOut = 0, farOut = 0, left = 0, right = 0, below = 0, above = 0;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 v(toView * glm::vec4(corner, 1.f));
        nearOut += v.z < nearZ;
        farOut += v.z > farZ;
        // In perspective the reach grows with depth and turns negative behind the camera. The side
        // planes pass through the eye, so a corner behind it can count as beyond left and right at
        // once, which is right because each plane is judged alone.
        const float reachX = ortho ? halfW : v.z * tanHalf * aspect, reachY = ortho ? halfH : v.z * tanHalf;
        left += v.x < -reachX - 1e-3f;
        right += v.x > reachX + 1e-3f;
        below += v.y < -reachY - 1e-3f;
        above += v.y > reachY + 1e-3f;
    }
    return nearOut == 8 || farOut == 8 || left == 8 || right == 8 || below == 8 || above == 8;
}

// Turns a mesh into flat-coloured screen triangles and appends them to the squad or scene list, as
// _addingSquad says; DrawScene sorts and draws them later. The bias changes only the sorting
// depth, not where the triangles stand. Back faces are kept.
void Painter::AddMesh(const engine::Camera& camera, const engine::Mesh& mesh, const glm::mat4& model,
                      const std::vector<glm::vec4>& subMeshColors, float depthBias) {
    const std::vector<glm::vec3>& vertices = mesh.drawnVertices();
    const std::vector<glm::vec4>& colors = mesh.drawnColors();
    const std::vector<std::uint32_t>& indices = mesh.drawnIndices();
    if (vertices.empty() || indices.empty()) return;
    const glm::mat4 toView = camera.worldToCameraMatrix() * model;
    // The plain scene skips this test, so its meshes go through the per-triangle checks alone.
    if (!_plainScene && OutOfView(camera, mesh, toView)) return;
    const bool ortho = camera.orthographic();
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    const float aspect = camera.aspect();
    // Kept above zero because the perspective projection divides by depth: after clipping to this
    // plane no corner has z under 0.01.
    const float nearZ = std::max(camera.nearClipPlane(), 0.01f);
    const float farZ = camera.farClipPlane();
    const float w = float(_width), h = float(_height);
    // From camera space to 0..1 across the view, then to game pixels with y turned downwards. With
    // a tangent of 1 and an aspect of 0.5, a point at x 1 and z 4 gets 1 / 2 * 0.5 + 0.5 = 0.75,
    // which is pixel 810 of 1080.
    const auto project = [&](const glm::vec3& v) {
        float x, y;
        if (ortho) {
            const float oh = camera.orthographicSize(), ow = oh * aspect;
            x = v.x / ow * 0.5f + 0.5f;
            y = v.y / oh * 0.5f + 0.5f;
        } else {
            x = v.x / (v.z * tanHalf * aspect) * 0.5f + 0.5f;
            y = v.y / (v.z * tanHalf) * 0.5f + 0.5f;
        }
        return Out(x * w, (1.f - y) * h);
    };
    // Each vertex placed once, in the camera's space and in the world.
    _viewVertices.resize(vertices.size());
    // Both buffers are members, so their storage is reused from mesh to mesh. They hold the
    // current mesh only until the next call.
    _worldVertices.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        _viewVertices[i] = glm::vec3(toView * glm::vec4(vertices[i], 1.f));
        _worldVertices[i] = glm::vec3(model * glm::vec4(vertices[i], 1.f));
    }
    // Colours that do not match the vertices one to one are ignored as a whole, which also keeps
    // the lookups by vertex index in range.
    const bool vertexColors = colors.size() == vertices.size();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        // A sub-mesh past the end of the colours takes the last one: with two colours, sub-mesh 3
        // uses colour 1. This is how a single colour can stand for a whole mesh.
        const glm::vec4 base = subMeshColors.empty()
                                   ? kNoMaterialColor
                                   : subMeshColors[std::min<std::size_t>(std::size_t(s), subMeshColors.size() - 1)];
        const std::size_t start = mesh.drawnIndexStart(s), count = mesh.GetIndexCount(s);
        // A sub-mesh reaching past the index list is left out entirely, while a bad vertex index
        // further down costs one triangle. Indices beyond the last full triple are ignored: seven
        // make two triangles.
        if (start + count > indices.size()) continue;
        for (std::size_t i = start; i + 3 <= start + count; i += 3) {
            const std::uint32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
            if (ia >= vertices.size() || ib >= vertices.size() || ic >= vertices.size()) continue;
            const glm::vec3 view[3] = {_viewVertices[ia], _viewVertices[ib], _viewVertices[ic]};
            // Dropped when wholly before the near plane or wholly past the far one. A triangle
            // that straddles the far plane is drawn whole; one across the near plane is cut below.
            if ((view[0].z < nearZ && view[1].z < nearZ && view[2].z < nearZ) ||
                (view[0].z > farZ && view[1].z > farZ && view[2].z > farZ))
                continue;
            glm::vec4 color = base;
            // A triangle has one colour, so its corners' colours are averaged and then tint the
            // material's colour.
            if (vertexColors) color *= (colors[ia] + colors[ib] + colors[ic]) / 3.f;
            if (color.a <= 0.004f) continue;
            const glm::vec3 &wa = _worldVertices[ia], &wb = _worldVertices[ib], &wc = _worldVertices[ic];
            const glm::vec3 n = glm::cross(wb - wa, wc - wa);
            const float len = glm::length(n);
            // The absolute value makes the winding irrelevant: both sides of a face are lit alike,
            // from 0.62 edge-on to the light up to 1 facing it. A triangle without area has no
            // normal and stays unshaded, which avoids dividing by zero.
            const float shade = len > 0 ? 0.62f + 0.38f * std::abs(glm::dot(n / len, kLight)) : 1.f;
            const SDL_Color c = ToSdl(glm::vec4(glm::vec3(color) * shade, color.a));
            glm::vec3 polygon[4];
            // An orthographic view does not divide by depth, so its triangles are copied uncut;
            // the comma expression does the copy and yields 3.
            const int corners = ortho ? (std::copy(view, view + 3, polygon), 3) : ClipNear(view, nearZ, polygon);
            if (corners < 3) continue;
            float depth = 0;
            for (int k = 0; k < corners; ++k) depth += polygon[k].z;
            // One mean depth for the whole polygon, taken after clipping. Larger is farther and
            // painted earlier, so a troop's outline, biased by 0.4, goes under faces at about the
            // same depth.
            depth = depth / float(corners) + depthBias;
            const SDL_FPoint first = project(polygon[0]);
            // A cut triangle with four corners becomes two that share the first corner, the colour
            // and the depth.
            for (int k = 1; k + 1 < corners; ++k) {
                Triangle t;
                t.depth = depth;
                t.v[0] = {first, c, {0, 0}};
                t.v[1] = {project(polygon[k]), c, {0, 0}};
                t.v[2] = {project(polygon[k + 1]), c, {0, 0}};
                (_addingSquad ? _squad : _scene).push_back(t);
            }
        }
    }
}

// Draws a particle system as up to 48 small squares round its emitter. They join the scene list,
// so they sort among the meshes and lie under the squad.
void Painter::AddParticles(const engine::Camera& camera) {
    for (const engine::ParticleSystem* ps : engine::SceneManager::FindObjectsByType<engine::ParticleSystem>()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        const glm::vec3 centre = ps->transform()->position();
        const glm::vec3 view(camera.worldToCameraMatrix() * glm::vec4(centre, 1.f));
        // Judged by the emitter's centre alone; it also keeps zero and negative depths out of the
        // division below.
        if (view.z <= camera.nearClipPlane()) continue;
        const glm::vec3 screen = camera.WorldToScreenPoint(centre);
        // Pixels that one world unit covers at this depth. At a height of 1920, a 60 degree view
        // and a depth of 10, that is 1920 / 11.55, about 166; a start size of 0.5 then gives
        // half-sides of 6.6 and a spread of 83.
        const float pixelsPerUnit =
            float(_height) / (2.f * view.z * std::tan(glm::radians(camera.fieldOfView()) * 0.5f));
        const float half = std::clamp(ps->main().startSize * 0.08f * pixelsPerUnit, 1.f, 12.f);
        const float spread = std::max(ps->main().startSize, 0.5f) * pixelsPerUnit;
        const SDL_Color c = ToSdl(ps->main().startColor);
        const int n = std::min(ps->particleCount(), 48);
        for (int i = 0; i < n; ++i) {
            // A fixed scatter round the emitter: the data has a count, not positions.
            const float a = float(i) * 2.3999632f, r = spread * std::sqrt((float(i) + 0.5f) / float(n));
            const float x = screen.x + std::cos(a) * r, y = float(_height) - (screen.y + std::sin(a) * r);
            Triangle t1, t2;
            // Both halves take the emitter's depth, so the system sorts as one thing and the
            // stable sort keeps the squares in order.
            t1.depth = t2.depth = view.z;
            t1.v[0] = {Out(x - half, y - half), c, {0, 0}};
            t1.v[1] = {Out(x + half, y - half), c, {0, 0}};
            t1.v[2] = {Out(x + half, y + half), c, {0, 0}};
            t2.v[0] = t1.v[0];
            t2.v[1] = t1.v[2];
            t2.v[2] = {Out(x - half, y + half), c, {0, 0}};
            _scene.push_back(t1);
            _scene.push_back(t2);
        }
    }
}

// Gathers triangles from the renderers, from the colliders that have a fallback model and from the
// particles, then paints them far to near. There is no depth buffer: the order in the batch alone
// decides what hides what.
void Painter::DrawScene(const engine::Camera& camera) {
    _scene.clear();
    _squad.clear();
    for (const engine::Renderer* renderer : engine::Renderer::all()) {
        if (!renderer->isActiveAndEnabled()) continue;
        const engine::Mesh* mesh = renderer->drawnMesh();
        if (mesh == nullptr) continue;
        std::vector<glm::vec4>& colors = _colors;
        colors.clear();
        // One colour per material, in order, because AddMesh picks a sub-mesh's colour by its
        // index.
        for (const auto& material : renderer->sharedMaterials()) colors.push_back(MaterialColor(material.get()));
        if (renderer->HasPropertyBlock()) {
            engine::MaterialPropertyBlock block;
            renderer->GetPropertyBlock(block);
            // A property block's colour replaces the whole list, so it applies to the mesh's every
            // sub-mesh.
            if (block.HasProperty("_Color")) colors.assign(1, block.GetColor("_Color"));
        }
        const glm::mat4 model = renderer->transform()->localToWorldMatrix();
        using Vexa::Game::Components::Characters::CharacterManager;
        // Looked for up the hierarchy, since the meshes of a troop may hang on objects below the
        // one with the manager.
        const auto* troop = renderer->gameObject()->GetComponentInParent<CharacterManager>();
        _addingSquad = troop != nullptr;
        if (troop != nullptr) {
            // A troop's meshes in its rarity's colour, each in its dark outline.
            AddMesh(camera, *mesh, model * glm::scale(glm::mat4(1.f), glm::vec3(kOutlineGrow)), {kTroopOutline}, 0.4f);
            colors.assign(1, TroopColor(*troop->gameObject()));
        }
        AddMesh(camera, *mesh, model, colors);
        // Put back at once: colliders that are not troops are added further down without setting
        // the flag, and would otherwise land in the squad.
        _addingSquad = false;
    }
    for (const engine::Collider* collider : engine::SceneManager::FindObjectsByType<engine::Collider>()) {
        content::FallbackModel model;
        if (!content::FallbackModelFor(*collider, model)) continue;
        using Vexa::Game::Components::Characters::CharacterManager;
        // For colliders the manager is looked for on the collider's own object, not on its
        // parents.
        if (collider->gameObject()->GetComponent<CharacterManager>() == nullptr) {
            AddMesh(camera, *model.mesh, model.localToWorld, {model.color});
            continue;
        }
        const glm::mat4 grown = model.localToWorld * glm::scale(glm::mat4(1.f), glm::vec3(kOutlineGrow));
        _addingSquad = true;
        AddMesh(camera, *model.mesh, grown, {kTroopOutline}, 0.4f);
        AddMesh(camera, *model.mesh, model.localToWorld, {TroopColor(*collider->gameObject())});
        _addingSquad = false;
    }
    AddParticles(camera);
    const auto farFirst = [](const Triangle& a, const Triangle& b) { return a.depth > b.depth; };
    // Stable, so triangles of equal depth keep the order they were gathered in and do not swap
    // from frame to frame.
    std::stable_sort(_scene.begin(), _scene.end(), farFirst);
    // The squad over the rest: a gate or an obstacle it runs through, whose large faces sort
    // nearer than its troops, never hides it.
    std::stable_sort(_squad.begin(), _squad.end(), farFirst);
    // Far to near, in one draw.
    _batch.clear();
    // The two lists are joined after sorting, scene first; sorting them together would let a near
    // scene face cover a troop.
    for (const Triangle& t : _scene) _batch.insert(_batch.end(), t.v, t.v + 3);
    for (const Triangle& t : _squad) _batch.insert(_batch.end(), t.v, t.v + 3);
    if (_raster.width() > 0) _raster.FillList(_batch.data(), int(_batch.size()));
    else if (!_batch.empty()) SDL_RenderGeometry(_renderer, nullptr, _batch.data(), int(_batch.size()), nullptr, 0);
    _triangles += int(_scene.size() + _squad.size());
}

// Copies the filled scene to the output through a streaming texture that is kept between frames
// and made again when the output's size changes.
void Painter::ShowRaster() {
    const int w = _raster.width(), h = _raster.height();
    if (_sceneTexture != nullptr && (_sceneTextureSize.x != w || _sceneTextureSize.y != h)) {
        SDL_DestroyTexture(_sceneTexture);
        _sceneTexture = nullptr;
    }
    if (_sceneTexture == nullptr) {
        _sceneTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (_sceneTexture == nullptr) {
            // The map's lookup creates a false entry the first time, so the error is logged once,
            // although the creation is tried again each frame.
            if (!_warned["scene texture"])
                engine::Debug::LogError(std::string("viewer: no picture for the scene: ") + SDL_GetError());
            _warned["scene texture"] = true;
            return;
        }
        _sceneTextureSize = {w, h};
        // No blending: the raster already holds the background, so the copy replaces what is in
        // the output.
        SDL_SetTextureBlendMode(_sceneTexture, SDL_BLENDMODE_NONE);
    }
    // The pitch is the width times four bytes: the raster's rows follow one another without
    // padding.
    SDL_UpdateTexture(_sceneTexture, nullptr, _raster.pixels(), w * int(sizeof(std::uint32_t)));
    SDL_RenderCopy(_renderer, _sceneTexture, nullptr, nullptr);
}

// The caller passes opaque when the vertices' alpha is 255. The shortcut needs the saved mode to
// be plain blending as well, because under another mode even an opaque colour could mix with what
// is below.
void Painter::Geometry(const SDL_Vertex* vertices, int count, const int* indices, int indexCount, bool opaque) {
    if (count <= 0) return;
    // Blending an opaque colour gives the colour itself: drawn straight, without the software
    // renderer's blend through a copy of each triangle's box.
    const bool straight = opaque && _blend == SDL_BLENDMODE_BLEND;
    if (straight) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(_renderer, nullptr, vertices, count, indices, indexCount);
    if (straight) SDL_SetRenderDrawBlendMode(_renderer, _blend);
}

// Takes four corners in order round the shape, in game pixels with y down. The triangles 0 1 2 and
// 0 2 3 share a diagonal, so corners given crosswise would fold the shape.
void Painter::Quad(const glm::vec2 c[4], const glm::vec4& color) {
    const SDL_Color sc = ToSdl(color);
    const SDL_Vertex v[4] = {{Out(c[0].x, c[0].y), sc, {0, 0}},
                             {Out(c[1].x, c[1].y), sc, {0, 0}},
                             {Out(c[2].x, c[2].y), sc, {0, 0}},
                             {Out(c[3].x, c[3].y), sc, {0, 0}}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    Geometry(v, 4, order, 6, sc.a == 255);
    _triangles += 2;
}

// Fills the triangles between the centre and each pair of neighbouring rim points. The rim is not
// closed here: a full outline must repeat its first point, while a radial fill leaves it open.
// Panel's 21 points make 20 triangles.
void Painter::Fan(const glm::vec2& centre, const std::vector<glm::vec2>& rim, const glm::vec4& color) {
    if (rim.size() < 2) return;
    const SDL_Color sc = ToSdl(color);
    std::vector<SDL_Vertex> v;
    v.push_back({Out(centre.x, centre.y), sc, {0, 0}});
    for (const glm::vec2& p : rim) v.push_back({Out(p.x, p.y), sc, {0, 0}});
    std::vector<int> order;
    for (int i = 1; i + 1 < int(v.size()); ++i) order.insert(order.end(), {0, i, i + 1});
    // FillShape returns false when it leaves the shape to the renderer, so the fan must then be
    // drawn the usual way.
    if (!_ownFill || !FillShape(v, order))
        Geometry(v.data(), int(v.size()), order.data(), int(order.size()), sc.a == 255);
    _triangles += int(order.size() / 3);
}

// Shows the picture just filled in _shape without keeping it. One texture of the output's size
// serves shapes of different sizes: the picture goes into its upper-left corner and is copied from
// there. It fits because FillShape has cut the box to the output.
bool Painter::CopyShape(const glm::ivec2& lo, int w, int h) {
    if (_shapeTexture != nullptr && _shapeTextureSize != _outSize) {
        SDL_DestroyTexture(_shapeTexture);
        _shapeTexture = nullptr;
    }
    if (_shapeTexture == nullptr) {
        _shapeTexture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, _outSize.x, _outSize.y);
        // FillShape passes this on, and Fan falls back to drawing the triangles.
        if (_shapeTexture == nullptr) return false;
        _shapeTextureSize = _outSize;
        SDL_SetTextureBlendMode(_shapeTexture, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect from{0, 0, w, h}, to{lo.x, lo.y, w, h};
    SDL_UpdateTexture(_shapeTexture, &from, _shape.pixels(), w * int(sizeof(std::uint32_t)));
    SDL_RenderCopy(_renderer, _shapeTexture, &from, &to);
    return true;
}

bool Painter::FillShape(const std::vector<SDL_Vertex>& v, const std::vector<int>& order) {
    // The pixels the software renderer would fill for these triangles are filled in a picture of
    // their box, then copied over the output in one blend: each pixel is blended once as the
    // renderer blends a triangle's, without its pass over every triangle's box. The picture is
    // kept for the next frames by the shape's corners within its box and its colour, so a panel
    // that stays where it is costs one copy a frame.
    constexpr float kFar = 1 << 20;
    glm::ivec2 lo(std::numeric_limits<int>::max()), hi(std::numeric_limits<int>::min());
    for (const SDL_Vertex& p : v) {
        // Written as a negated "less than" so that a NaN fails it too. It also keeps the casts to
        // int below within range.
        if (!(std::abs(p.position.x) < kFar && std::abs(p.position.y) < kFar)) return false;
        lo = glm::min(lo, glm::ivec2(int(p.position.x), int(p.position.y)));
        hi = glm::max(hi, glm::ivec2(int(p.position.x), int(p.position.y)));
    }
    // Cutting to the output bounds the picture's memory, however large the shape is.
    lo = glm::max(lo, glm::ivec2(0));
    hi = glm::min(hi, _outSize);
    // Nothing to show: the shape lies off the output, or its corners fall in one pixel column or
    // row. True tells Fan that it is dealt with.
    if (lo.x >= hi.x || lo.y >= hi.y) return true;
    _shapeList.clear();
    for (const int i : order) _shapeList.push_back(v[std::size_t(i)]);
    // The key is raw bytes: box size, colour, then corner positions within the box. A panel moved
    // by whole pixels finds its picture again, as x 10.25 and x 30.25 both give 0.25. Just the
    // first vertex's colour goes in, so the vertices must share one colour, as Fan's do.
    std::string key(sizeof(int) * 2 + sizeof(SDL_Color) + _shapeList.size() * sizeof(float) * 2, '\0');
    char* at = key.data();
    const int size[2] = {hi.x - lo.x, hi.y - lo.y};
    std::memcpy(at, size, sizeof size);
    at += sizeof size;
    std::memcpy(at, &_shapeList.front().color, sizeof(SDL_Color));
    at += sizeof(SDL_Color);
    for (const SDL_Vertex& p : _shapeList) {
        const float within[2] = {p.position.x - float(lo.x), p.position.y - float(lo.y)};
        std::memcpy(at, within, sizeof within);
        at += sizeof within;
    }
    ShapeImage& image = _shapes[key];
    // A zero stamp means the entry is new. The same shape drawn twice in one frame does not count
    // as lasting, since the stamp then equals this frame.
    const bool again = image.lastUsed != 0 && image.lastUsed != _frame;  // drawn in an earlier frame too
    image.lastUsed = _frame;
    // The stamp was renewed just before this, so the mark lives as long as the shape is in use and
    // the fill is not tried again.
    if (image.renderers) return false;
    if (image.texture == nullptr) {
        _shape.Clear(lo.x, lo.y, size[0], size[1], 0);
        _shape.SetStraight(true);
        // Two triangles the renderer would take for a rectangle are left to it.
        if (_shape.FillList(_shapeList.data(), int(_shapeList.size())) > 0) {
            image.renderers = true;
            return false;
        }
        // Kept once it shows a second frame; a shape that changes every frame (a fade) is not.
        if (again)
            image.texture =
                SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size[0], size[1]);
        // A shape first seen in frame 10 is filled and copied through CopyShape; in frame 11 it is
        // filled again and gets its own texture; from frame 12 on the copy below is the whole
        // cost. If the texture cannot be made, CopyShape still shows the shape.
        if (image.texture != nullptr) {
            SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
            SDL_UpdateTexture(image.texture, nullptr, _shape.pixels(), size[0] * int(sizeof(std::uint32_t)));
        } else {
            return CopyShape(lo, size[0], size[1]);
        }
    }
    const SDL_Rect to{lo.x, lo.y, size[0], size[1]};
    SDL_RenderCopy(_renderer, image.texture, nullptr, &to);
    return true;
}

// Covers a rect except for a round hole at its centre. The radius is a share of the distance from
// centre to corner: at 1 the hole reaches the corners and nothing is drawn, at 0 the whole rect is
// filled.
void Painter::CircleWipe(const glm::vec2 c[4], float radius, const glm::vec4& color) {
    const glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    const glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    const glm::vec2 centre = (lo + hi) * 0.5f;
    const float reach = glm::length(hi - lo) * 0.5f;  // from the centre to a corner
    if (radius >= 1.f) return;                        // open
    if (radius <= 0.f) {
        Quad(c, color);
        return;
    }
    // A ring from the open circle out past the corners, kept inside the rect by a clip.
    SDL_Rect before;
    const bool clipped = SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(_renderer, &before);
    SDL_Rect box{int(std::floor(lo.x)), int(std::floor(lo.y)), int(std::ceil(hi.x - lo.x)),
                 int(std::ceil(hi.y - lo.y))};
    if (clipped) SDL_IntersectRect(&box, &before, &box);
    SDL_RenderSetClipRect(_renderer, &box);
    const SDL_Color sc = ToSdl(color);
    // The ring's outer points lie at 1.5 times the corner distance, so its 96 straight sides stay
    // outside the corners too. The loop runs through step 96, which repeats step 0 and closes the
    // ring.
    constexpr int kSteps = 96;
    std::vector<SDL_Vertex> v;
    std::vector<int> order;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = 2 * kPi * float(i) / float(kSteps);
        const glm::vec2 d(std::cos(a), std::sin(a));
        const glm::vec2 inner = centre + d * (radius * reach), outer = centre + d * (reach * 1.5f);
        v.push_back({Out(inner.x, inner.y), sc, {0, 0}});
        v.push_back({Out(outer.x, outer.y), sc, {0, 0}});
        if (i > 0) {
            const int k = 2 * i;
            // Two triangles join this step's inner and outer points to the step before. At i = 1,
            // k is 2 and they are 0 1 3 and 0 3 2.
            order.insert(order.end(), {k - 2, k - 1, k + 1, k - 2, k + 1, k});
        }
    }
    Geometry(v.data(), int(v.size()), order.data(), int(order.size()), sc.a == 255);
    _triangles += int(order.size() / 3);
    // The clip set by a mask above is put back, because later graphics of the same object still
    // depend on it.
    if (clipped) SDL_RenderSetClipRect(_renderer, &before);
    else SDL_RenderSetClipRect(_renderer, nullptr);
}

// The opacity that Panel reaches on screen, used by FindCover. At 0.95 the two layers let 0.05 *
// 0.05 through and give 0.9975; at 0.5 or less Panel draws a single layer and the alpha stands.
// The threshold must match Panel's.
float Painter::PanelOpacity(float alpha) const {
    // A panel's inside is blended twice, over its edge's shape and then in its own colour.
    return alpha > 0.5f ? 1.f - (1.f - alpha) * (1.f - alpha) : alpha;
}

// Looks for the last image, in drawing order, that fills the screen nearly opaquely; DrawFrame may
// then skip what lies under it. Null means there is none. World canvases are left out, being drawn
// with the scene. It is strict on purpose: a missed cover costs time, a wrong one would hide
// things that show.
const engine::Image* Painter::FindCover() const {
    constexpr float kCovers = 0.99f;
    const engine::Image* cover = nullptr;
    std::vector<const engine::Canvas*> roots;
    for (const engine::Canvas* root : engine::Canvas::allRootCanvases())
        if (root->isActiveAndEnabled() && root->renderMode() != engine::Canvas::RenderMode::WorldSpace)
            roots.push_back(root);
    std::stable_sort(roots.begin(), roots.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    const glm::vec2 screen{float(_width), float(_height)};
    for (const engine::Canvas* root : roots) {
        // Only the root canvas's own children are looked at, a level deep or two: a screen's
        // background stands near its top.
        std::function<void(const engine::Transform*, int)> visit = [&](const engine::Transform* t, int depth) {
            const engine::GameObject* go = t->gameObject();
            if (!go->activeInHierarchy() || depth > 3) return;
            // Nested canvases are passed over, since one that overrides the sorting draws at
            // another place in the order than its parent suggests. Below, a rect mask ends the
            // search too, as it could cut the image short.
            if (const auto* nested = go->GetComponent<engine::Canvas>(); nested != nullptr && nested != root) return;
            if (go->GetComponent<engine::RectMask2D>() != nullptr) return;
            const auto* image = go->GetComponent<engine::Image>();
            const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
            // An image with a material or a fill is not drawn as a full panel, so it cannot vouch
            // for the whole rect.
            if (image != nullptr && rect != nullptr && image->isActiveAndEnabled() && image->material() == nullptr &&
                image->type() != engine::Image::Type::Filled) {
                const engine::Sprite* sprite = image->activeSprite();
                const auto look = sprite != nullptr ? _looks.find(sprite->name) : _looks.end();
                // Counts the images that DrawImage turns into a one-colour panel: no sprite, or a
                // sliced look. Pictures leave gaps round their shape and frames have a different
                // inside.
                const bool plate = sprite == nullptr || (look != _looks.end() && look->second.sliced);
                const float alpha = image->color().a * engine::CanvasGroup::GetEffectiveAlpha(go);
                glm::vec2 lo(1e9f), hi(-1e9f);
                for (const glm::vec3& corner : rect->GetWorldCorners()) {
                    const glm::vec2 p = engine::RectTransformUtility::WorldToScreenPoint(root->eventCamera(), corner);
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
                // Half a pixel of slack takes up rounding in the corners. Later finds overwrite
                // earlier ones, so the topmost cover is returned and the most is skipped.
                if (plate && PanelOpacity(alpha) >= kCovers && lo.x <= 0.5f && lo.y <= 0.5f &&
                    hi.x >= screen.x - 0.5f && hi.y >= screen.y - 0.5f)
                    cover = image;
            }
            for (int i = 0; i < t->childCount(); ++i) visit(t->GetChild(i), depth + 1);
        };
        visit(root->transform(), 0);
    }
    return cover;
}

// Paints what Panel would show for this image, as two plain rectangles without rounded corners or
// blending. It counts on the output holding nothing but the background.
void Painter::DrawCover(const engine::Canvas& root, const engine::GameObject& go) {
    // Over the cleared background only: its colours as the panel's blends would leave them there,
    // filled straight (its inside, then its edge round it).
    const auto* rect = dynamic_cast<const engine::RectTransform*>(go.transform());
    const auto& image = *_cover;
    const float a = image.color().a * engine::CanvasGroup::GetEffectiveAlpha(&go);
    glm::vec3 color(image.color());
    // The same choice as in DrawImage: white without a tint becomes the plain panel's colour. The
    // two have to stay alike, or a screen would change colour as it becomes the cover.
    if (glm::all(glm::equal(color, glm::vec3(1.f)))) color = glm::vec3(kPlainPanel);
    const glm::vec3 edge = color * 0.55f, bg(_background);
    const bool edged = a > 0.5f;
    const glm::vec3 ring = edged ? bg * (1.f - a) + edge * a : bg;
    // Repeats the two blends by hand. For a colour channel of 0.4 on black at alpha 0.95, the edge
    // is 0.22, the ring 0.209 and the inside 0.209 * 0.05 + 0.4 * 0.95, about 0.39.
    const glm::vec3 inside = edged ? ring * (1.f - a) + color * a : bg * (1.f - a) + color * a;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& corner : rect->GetWorldCorners()) {
        const glm::vec2 p = engine::RectTransformUtility::WorldToScreenPoint(root.eventCamera(), corner);
        lo = glm::min(lo, glm::vec2(p.x, float(_height) - p.y));
        hi = glm::max(hi, glm::vec2(p.x, float(_height) - p.y));
    }
    const SDL_FPoint from = Out(lo.x, lo.y), to = Out(hi.x, hi.y);
    const SDL_FRect whole{from.x, from.y, to.x - from.x, to.y - from.y};
    // Panel's edge width, but measured in output pixels, since these rectangles do not go through
    // Out again.
    const float e = edged ? std::min(kPanelEdge * _scale, 0.15f * std::min(whole.w, whole.h)) : 0.f;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    const SDL_Color r = ToSdl(glm::vec4(ring, 1.f)), in = ToSdl(glm::vec4(inside, 1.f));
    SDL_SetRenderDrawColor(_renderer, r.r, r.g, r.b, 255);
    SDL_RenderFillRectF(_renderer, &whole);
    const SDL_FRect inner{whole.x + e, whole.y + e, whole.w - 2 * e, whole.h - 2 * e};
    SDL_SetRenderDrawColor(_renderer, in.r, in.g, in.b, 255);
    SDL_RenderFillRectF(_renderer, &inner);
    // The canvases drawn after the cover need blending back.
    SDL_SetRenderDrawBlendMode(_renderer, _blend);
    _triangles += 4;
}

void Painter::DrawCanvases() {
    // Each root canvas, and each nested canvas that overrides the sorting, draws in its sorting
    // order (ties in the order found); within one, parents before children, siblings in order.
    std::vector<const engine::Canvas*> layers;
    const engine::Camera* main = engine::Camera::main();
    for (const engine::Canvas* root : engine::Canvas::allRootCanvases()) {
        if (!root->isActiveAndEnabled()) continue;
        // A canvas in the world shows only in front of the camera, within its reach.
        if (root->renderMode() == engine::Canvas::RenderMode::WorldSpace) {
            // The canvas's own event camera comes first, then the main one; with neither there is
            // no view to place it in, and it is left out.
            const engine::Camera* eye = root->eventCamera();
            if (eye == nullptr) eye = main;
            if (eye == nullptr) continue;
            const float z = (eye->worldToCameraMatrix() * glm::vec4(root->transform()->position(), 1.f)).z;
            if (z <= eye->nearClipPlane() || z >= eye->farClipPlane()) continue;
        }
        layers.push_back(root);
        // Goes through the whole tree below the root, past nested canvases as well, so one nested
        // within another still gets its own layer.
        std::function<void(const engine::Transform*)> find = [&](const engine::Transform* t) {
            for (int i = 0; i < t->childCount(); ++i) {
                const engine::Transform* child = t->GetChild(i);
                if (const auto* nested = child->gameObject()->GetComponent<engine::Canvas>();
                    nested != nullptr && nested->overrideSorting() && nested->isActiveAndEnabled())
                    layers.push_back(nested);
                find(child);
            }
        };
        find(root->transform());
    }
    // The world's canvases belong to the scene: under every screen.
    const auto key = [](const engine::Canvas* c) {
        const bool world = c->rootCanvas()->renderMode() == engine::Canvas::RenderMode::WorldSpace;
        return std::pair<int, int>(world ? 0 : 1, c->sortingOrder());
    };
    std::stable_sort(layers.begin(), layers.end(),
                     [&](const engine::Canvas* a, const engine::Canvas* b) { return key(a) < key(b); });
    // Stays false until the walk comes to the cover itself. Graphics before that are passed over;
    // it holds across layers, so everything after the cover draws.
    bool coverReached = false;
    for (const engine::Canvas* layer : layers) {
        const engine::Canvas* root = layer->rootCanvas();
        // A rect mask clips what is drawn below it to its rect: the clip is the masks' overlap,
        // in output pixels; none while no mask is above.
        std::function<void(const engine::Transform*, std::optional<SDL_FRect>)> walk =
            [&](const engine::Transform* t, std::optional<SDL_FRect> clip) {
                const engine::GameObject* go = t->gameObject();
                if (!go->activeInHierarchy()) return;
                // A nested canvas with its own sorting has its own layer, so the parent's walk
                // stops there; otherwise it would be drawn twice. The layer's own transform is
                // excepted, or its walk would end at once.
                if (t != layer->transform())
                    if (const auto* nested = go->GetComponent<engine::Canvas>();
                        nested != nullptr && nested->overrideSorting())
                        return;
                // The clip is passed by value: narrowing it affects this object and those below
                // it, not its siblings. A layer starts with none, so masks above a nested sorting
                // canvas do not reach into it.
                if (const auto* mask = go->GetComponent<engine::RectMask2D>();
                    mask != nullptr && mask->isActiveAndEnabled())
                    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(t))
                        clip = Clip(*root, *rect, clip);
                if (clip && (clip->w <= 0 || clip->h <= 0)) return;
                bool clipped = false;
                for (const engine::Component* c : go->components())
                    if (const auto* g = dynamic_cast<const engine::Graphic*>(c); g && g->isActiveAndEnabled()) {
                        if (clip && !clipped) {
                            // Rounded outwards, so partly covered pixels are kept: 10.4 to 20.2
                            // becomes 10 to 21, a width of 11.
                            const SDL_Rect r{int(std::floor(clip->x)), int(std::floor(clip->y)),
                                             int(std::ceil(clip->x + clip->w)) - int(std::floor(clip->x)),
                                             int(std::ceil(clip->y + clip->h)) - int(std::floor(clip->y))};
                            SDL_RenderSetClipRect(_renderer, &r);
                            clipped = true;
                        }
                        // Also left where DrawText can read it, to cut the box it records to what
                        // the masks show.
                        _clip = clip;
                        if (_cover != nullptr && !coverReached && g != _cover) continue;
                        coverReached = true;
                        if (g == _cover) DrawCover(*root, *go);
                        else DrawGraphic(*root, *go, *g);
                    }
                // Cleared before going down: each child sets the clip again for its own graphics,
                // and one without a mask above must not inherit it.
                _clip.reset();
                if (clipped) SDL_RenderSetClipRect(_renderer, nullptr);
                for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i), clip);
            };
        walk(layer->transform(), std::nullopt);
    }
}

// The upright box round the rect in output pixels, cut to the outer clip; a turned mask therefore
// clips to its bounding box. Boxes that do not meet give a size of zero, which ends the walk
// there: 100 to 300 within 400 to 500 gives a width of max(0, 300 - 400).
SDL_FRect Painter::Clip(const engine::Canvas& root, const engine::RectTransform& rect,
                        const std::optional<SDL_FRect>& outer) const {
    const auto world = rect.GetWorldCorners();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& corner : world) {
        const glm::vec2 s = engine::RectTransformUtility::WorldToScreenPoint(root.eventCamera(), corner);
        const SDL_FPoint o = Out(s.x, float(_height) - s.y);
        lo = glm::min(lo, glm::vec2(o.x, o.y));
        hi = glm::max(hi, glm::vec2(o.x, o.y));
    }
    if (outer) {
        lo = glm::max(lo, glm::vec2(outer->x, outer->y));
        hi = glm::min(hi, glm::vec2(outer->x + outer->w, outer->y + outer->h));
    }
    return {lo.x, lo.y, std::max(0.f, hi.x - lo.x), std::max(0.f, hi.y - lo.y)};
}

// Works out the graphic's opacity and its four corners in game pixels, then picks the way to draw
// it: text, circle wipe, flat quad, whole image or partial fill. Objects without a RectTransform
// have no corners and are skipped.
void Painter::DrawGraphic(const engine::Canvas& root, const engine::GameObject& go, const engine::Graphic& graphic) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(go.transform());
    if (rect == nullptr) return;
    const float alpha = graphic.color().a * engine::CanvasGroup::GetEffectiveAlpha(&go);
    if (alpha <= 0.004f) return;
    const engine::Camera* camera = root.eventCamera();
    const auto world = rect->GetWorldCorners();
    glm::vec2 c[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 s = engine::RectTransformUtility::WorldToScreenPoint(camera, world[std::size_t(i)]);
        // Screen points have y up and the drawing helpers expect y down, so the flip is done once,
        // here.
        c[i] = {s.x, float(_height) - s.y};
    }
    if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
        DrawText(root, *text, c, alpha);
        return;
    }
    const glm::vec4 color(glm::vec3(graphic.color()), alpha);
    const auto* image = dynamic_cast<const engine::Image*>(&graphic);
    if (image != nullptr && image->material() != nullptr && image->material()->shaderName() == "Vexa/CircleWipe") {
        CircleWipe(c, std::clamp(image->material()->GetFloat("_Radius"), 0.f, 1.f), color);
        return;
    }
    // A graphic that is no image, or an image with some other material, is drawn as a flat quad in
    // its colour.
    if (image == nullptr || image->material() != nullptr) {
        Quad(c, color);
        return;
    }
    // A full fill looks the same as a plain image and takes that way, sprite included. Partial
    // fills below are drawn in the colour alone.
    if (image->type() != engine::Image::Type::Filled || image->fillAmount() >= 1.f) {
        DrawImage(*image, c, color);
        return;
    }
    // Corners: lower-left, upper-left, upper-right, lower-right.
    const float f = std::clamp(image->fillAmount(), 0.f, 1.f);
    if (f <= 0) return;
    using Method = engine::Image::FillMethod;
    const auto lerp = [](const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * t; };
    glm::vec2 q[4] = {c[0], c[1], c[2], c[3]};
    if (image->fillMethod() == Method::Horizontal) {
        // Two corners stay on the origin's side and the other two move towards them. With the left
        // side at 100, the right at 300 and a fill of 0.25, the moving corners stand at 150; for
        // the other origin they stand at 250.
        if (image->fillOrigin() == 0) {
            q[3] = lerp(c[0], c[3], f), q[2] = lerp(c[1], c[2], f);
        } else {
            q[0] = lerp(c[3], c[0], f), q[1] = lerp(c[2], c[1], f);
        }
        Quad(q, color);
    } else if (image->fillMethod() == Method::Vertical) {
        if (image->fillOrigin() == 0) {
            q[1] = lerp(c[0], c[1], f), q[2] = lerp(c[3], c[2], f);
        } else {
            q[0] = lerp(c[1], c[0], f), q[3] = lerp(c[2], c[3], f);
        }
        Quad(q, color);
    } else {
        // Radial fills: a fan from the centre over the share of the turn, clipped to the rect.
        const float turn = image->fillMethod() == Method::Radial90    ? 0.25f
                           : image->fillMethod() == Method::Radial180 ? 0.5f
                                                                      : 1.f;
        const glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
        const glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
        const glm::vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        // Origins: bottom, right, top, left (screen y down).
        const float startAngles[4] = {kPi * 0.5f, 0.f, -kPi * 0.5f, kPi};
        const float start = startAngles[std::clamp(image->fillOrigin(), 0, 3)];
        const float sweep = 2 * kPi * turn * f * (image->fillClockwise() ? -1.f : 1.f);
        std::vector<glm::vec2> rim;
        // A full turn gets 48 steps, a quarter turn 12. At least two are kept so that a sliver
        // still has a rim for Fan.
        const int steps = std::max(2, int(48 * turn * f));
        for (int i = 0; i <= steps; ++i) {
            const float a = start + sweep * float(i) / float(steps);
            const glm::vec2 d(std::cos(a), std::sin(a));
            // The distance along this direction to the rect's side walls; the next line does the
            // same for top and bottom, and the shorter one is where the ray leaves the rect. A
            // direction almost parallel to a side never meets it, hence the huge value instead of
            // a division by about zero.
            const float tx = std::abs(d.x) > 1e-5f ? half.x / std::abs(d.x) : 1e9f;
            const float ty = std::abs(d.y) > 1e-5f ? half.y / std::abs(d.y) : 1e9f;
            rim.push_back(centre + d * std::min(tx, ty));
        }
        Fan(centre, rim, color);
    }
}

// Chooses between a panel in the image's colour, a frame in the sprite's panel colour and a
// picture made of glyphs, by the look loaded for the sprite's name.
void Painter::DrawImage(const engine::Image& image, const glm::vec2 c[4], const glm::vec4& color) {
    const engine::Sprite* sprite = image.activeSprite();
    const auto look = sprite != nullptr ? _looks.find(sprite->name) : _looks.end();
    if (sprite == nullptr || (look != _looks.end() && look->second.sliced)) {
        // An image nobody tinted would be a white slab, so it takes the plain panel's colour and
        // keeps its own opacity.
        const bool plain = glm::all(glm::equal(glm::vec3(color), glm::vec3(1.f)));
        Panel(c, plain ? glm::vec4(glm::vec3(kPlainPanel), color.a * kPlainPanel.a) : color);
        return;
    }
    if (look == _looks.end()) {
        // Warned once per sprite name, not in every frame.
        if (!_warned[sprite->name])
            engine::Debug::LogWarning("viewer: the sprite '" + sprite->name + "' has no look; drawn as a panel");
        _warned[sprite->name] = true;
        Panel(c, color);
        return;
    }
    if (look->second.picture.empty()) {
        // A sprite's panel is a frame: its colour round a dark inside, so texts on it read.
        const glm::vec4 frame = look->second.panel * color;
        Panel(c, glm::vec4(glm::vec3(frame) * kFrameInside, frame.a), frame, kFrameEdge);
        return;
    }
    Picture(sprite->name, look->second.picture, c, color);
}

void Painter::Panel(const glm::vec2 c[4], const glm::vec4& color) {
    Panel(c, color, glm::vec4(glm::vec3(color) * 0.55f, color.a), kPanelEdge);
}

void Painter::Panel(const glm::vec2 c[4], const glm::vec4& color, const glm::vec4& edgeColor, float edgeWidth) {
    // A rounded rect in the rect's own frame (corners: lower-left, upper-left, upper-right,
    // lower-right), its edge a darker shade of its colour: a nine-sliced shape at any size.
    const glm::vec2 across = c[3] - c[0], up = c[1] - c[0];
    // Measured along the rect's own sides, so a turned panel keeps its true size and its corners
    // turn with it.
    const float w = glm::length(across), h = glm::length(up);
    if (w < 0.5f || h < 0.5f) return;
    // Small panels get smaller corners and edges: one of 200 by 16 has a radius of 4 and an edge
    // of 2, one of 200 by 10 a radius of 2.5 and an edge of 1.5.
    const float radius = std::min(kPanelRadius, 0.25f * std::min(w, h));
    const float edge = std::min(edgeWidth, 0.15f * std::min(w, h));
    const auto outline = [&](float inset) {
        std::vector<glm::vec2> rim;
        // The inset is taken off the radius, so both outlines round the same corner centres: a
        // radius of 6 inset by 2 leaves 4, with its centre still 6 from the sides.
        const float r = std::max(radius - inset, 0.f);
        const glm::vec2 centres[4] = {{w - inset - r, inset + r},
                                      {w - inset - r, h - inset - r},
                                      {inset + r, h - inset - r},
                                      {inset + r, inset + r}};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= 4; ++i) {
                // Corner k turns a quarter, in steps of 22.5 degrees, beginning at k - 1 quarters:
                // lower-right first, then upper-right, upper-left and lower-left. That order makes
                // the rim run once round without crossing itself.
                const float a = kPi * 0.5f * (float(k) - 1.f + float(i) / 4.f);
                const glm::vec2 p = centres[k] + r * glm::vec2(std::cos(a), std::sin(a));
                rim.push_back(c[0] + across * (p.x / w) + up * (p.y / h));
            }
        // Fan does not close the rim by itself; without the repeated point a wedge would be
        // missing.
        rim.push_back(rim.front());
        return rim;
    };
    const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
    // A panel at half opacity or less is drawn in one layer, as the edge colour underneath would
    // show through its inside. PanelOpacity and DrawCover follow the same rule.
    if (edge >= 0.5f && color.a > 0.5f) {
        Fan(centre, outline(0.f), edgeColor);
        Fan(centre, outline(edge), color);
    } else {
        Fan(centre, outline(0.f), color);
    }
}

// Draws a sprite as a line of glyphs from the picture font. The texture is made once per sprite
// name, in white, and tinted at each draw.
void Painter::Picture(const std::string& name, const std::string& glyphs, const glm::vec2 c[4],
                      const glm::vec4& color) {
    if (_pictureFont == nullptr) return;
    TextImage& image = _pictures[name];
    // A zero stamp means it was not tried yet. A failed attempt is stamped below, so it is neither
    // repeated nor logged in each frame while the sprite stays in use.
    if (image.texture == nullptr && image.lastUsed == 0) {
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(_pictureFont, glyphs.c_str(), {255, 255, 255, 255})) {
            image.texture = SDL_CreateTextureFromSurface(_renderer, surface);
            image.w = surface->w;
            image.h = surface->h;
            SDL_FreeSurface(surface);
        } else {
            engine::Debug::LogWarning("viewer: the picture of '" + name + "' cannot be made: " + TTF_GetError());
        }
    }
    image.lastUsed = _frame;
    if (image.texture == nullptr || image.w <= 0 || image.h <= 0) return;
    // Fitted inside the rect, its own shape kept, centred.
    const glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    const glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    // The tighter side decides: an image of 100 by 50 in a rect of 200 by 60 is scaled by 1.2 to
    // 120 by 60, with 40 left free on either side.
    const float fit = std::min((hi.x - lo.x) / float(image.w), (hi.y - lo.y) / float(image.h));
    const glm::vec2 size = glm::vec2(float(image.w), float(image.h)) * fit, at = (lo + hi - size) * 0.5f;
    const SDL_FPoint out = Out(at.x, at.y);
    const SDL_FRect to{out.x, out.y, size.x * _scale, size.y * _scale};
    const SDL_Color tint = ToSdl(color);
    // Set at each draw, because images with different tints may share this texture.
    SDL_SetTextureColorMod(image.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(image.texture, tint.a);
    SDL_RenderCopyF(_renderer, image.texture, nullptr, &to);
    _triangles += 2;
}

// Lays out the text's lines in its rect and draws each from a cached image, outline included. It
// also records where the text ended up, in output pixels, and does so even while _drawTexts keeps
// the drawing itself off.
void Painter::DrawText(const engine::Canvas& root, const engine::Text& text, const glm::vec2 c[4], float alpha) {
    std::string content;
    glm::vec4 color = text.color();
    const std::vector<engine::Text::ColorRun> runs = text.GetColorRuns();
    for (const auto& run : runs) content += run.text;
    // The whole text takes the first run's colour; the runs after it add to the content but not to
    // the colours.
    if (!runs.empty()) color = runs.front().color;
    if (content.empty()) return;
    // Canvas units to pixels: the rect's height on screen over its own.
    const auto* rect = dynamic_cast<const engine::RectTransform*>(text.transform());
    const float rectHeight = rect != nullptr ? rect->rect().height : 0.f;
    const float screenHeight = std::abs(c[1].y - c[0].y);
    // Measured on the projected corners, so a label in the world shrinks with distance. A rect of
    // height 100 that shows 50 pixels high gives 0.5. Without a usable height the canvas's own
    // factor is used.
    const float scale = rectHeight > 0 && screenHeight > 0 ? screenHeight / rectHeight : root.scaleFactor();
    // A text set smaller to fit its rect is made no larger than that.
    const float size = text.shownFontSize() * scale * _scale;
    // Rounded down when the text was shrunk, since rounding up could push it past its rect again:
    // 19.7 becomes 19 there and 20 otherwise.
    const int pixels = text.shownFontSize() < text.fontSize() ? int(std::floor(size)) : int(std::lround(size));
    if (pixels < kSmallestTextPixels) return;
    // In the world, 40 pixels give an outline of 5, while 12 would give 1 and is raised to 2, and
    // 80 would give 10 and is held at 6. On a screen canvas the width follows the output's scale
    // and is at least 1.
    const int edgeWidth = root.renderMode() == engine::Canvas::RenderMode::WorldSpace
                              ? std::clamp(pixels / kWorldOutlineShare, kWorldOutlineLeast, kWorldOutlineMost)
                              : std::max(1, int(std::lround(float(kTextOutline) * _scale)));
    TTF_Font* font = Font(pixels);
    TTF_Font* outlined = Font(pixels, edgeWidth);
    if (font == nullptr) return;
    const std::vector<std::string> lines = text.shownLines();
    // Text images are made at output size; placed in screen pixels.
    const float skip = float(TTF_FontLineSkip(font)) / _scale;
    const float left = std::min(c[0].x, c[1].x), right = std::max(c[2].x, c[3].x);
    const float top = std::min(c[1].y, c[2].y), bottom = std::max(c[0].y, c[3].y);
    // The alignment is a three by three grid counted row by row: 5 is column 2, row 1, so right
    // and middle.
    const int align = static_cast<int>(text.alignment());
    const int column = align % 3, row = align / 3;
    const float total = skip * float(lines.size());
    // Lines taller than the rect are not cut: in the middle row they stick out evenly above and
    // below, at the bottom they grow upwards.
    float y = row == 0 ? top : row == 1 ? (top + bottom - total) * 0.5f : bottom - total;
    const SDL_Color sc = ToSdl(color);
    // The outline: dark round a light text, light round a dark one.
    const SDL_Color edge =
        Luminance(glm::vec3(color)) > 0.18f ? SDL_Color{10, 12, 20, 255} : SDL_Color{240, 240, 235, 255};
    DrawnText drawn;
    drawn.object = text.gameObject();
    drawn.color = glm::vec4(glm::vec3(color), alpha);
    if (outlined != nullptr) {
        drawn.edge = glm::vec4(float(edge.r) / 255.f, float(edge.g) / 255.f, float(edge.b) / 255.f, alpha);
        drawn.edgeWidth = edgeWidth;
    }
    bool any = false;
    SDL_FRect box{0, 0, 0, 0};
    for (const std::string& line : lines) {
        if (!line.empty()) {
            // Alpha is left out of the key and applied at the draw, so a fading text keeps one
            // image instead of making a new one per step.
            const std::string key = line + '\x1f' + std::to_string(TTF_FontLineSkip(font)) + '\x1f' +
                                    std::to_string(sc.r) + ',' + std::to_string(sc.g) + ',' + std::to_string(sc.b) +
                                    '\x1f' + std::to_string(edgeWidth);
            TextImage& image = _texts[key];
            if (image.texture == nullptr) {
                SDL_Surface* surface =
                    outlined != nullptr ? TTF_RenderUTF8_Blended(outlined, line.c_str(), edge) : nullptr;
                if (SDL_Surface* fill = TTF_RenderUTF8_Blended(font, line.c_str(), {sc.r, sc.g, sc.b, 255})) {
                    if (surface != nullptr) {
                        const int o = TTF_GetFontOutline(outlined);
                        // The outlined image is larger by the outline's width on each side, so the
                        // fill is shifted by that much to sit in its middle.
                        SDL_Rect at{o, o, fill->w, fill->h};
                        SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
                        SDL_BlitSurface(fill, nullptr, surface, &at);
                        SDL_FreeSurface(fill);
                    } else {
                        surface = fill;
                    }
                }
                if (surface != nullptr) {
                    image.texture = SDL_CreateTextureFromSurface(_renderer, surface);
                    image.w = surface->w;
                    image.h = surface->h;
                    SDL_FreeSurface(surface);
                }
            }
            image.lastUsed = _frame;
            if (image.texture != nullptr) {
                // Turned into game pixels for the alignment, outline included; the drawn size
                // stays the image's own, so texts are not resampled.
                const float iw = float(image.w) / _scale;
                const float x = column == 0 ? left : column == 1 ? (left + right - iw) * 0.5f : right - iw;
                const SDL_FPoint at = Out(x, y);
                const SDL_FRect to{at.x, at.y, float(image.w), float(image.h)};
                // The first line starts the box; joining it with the empty one would stretch it to
                // the output's corner.
                if (!any) box = to;
                const float x0 = std::min(box.x, to.x), y0 = std::min(box.y, to.y);
                box = {x0, y0, std::max(box.x + box.w, to.x + to.w) - x0, std::max(box.y + box.h, to.y + to.h) - y0};
                any = true;
                if (_drawTexts) {
                    SDL_SetTextureAlphaMod(image.texture, Uint8(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f)));
                    SDL_RenderCopyF(_renderer, image.texture, nullptr, &to);
                }
            }
        }
        // Empty lines draw nothing but still take up their height.
        y += skip;
    }
    if (any && _clip) {
        // Only what the masks above it let through is seen.
        const float x0 = std::max(box.x, _clip->x), y0 = std::max(box.y, _clip->y);
        const float x1 = std::min(box.x + box.w, _clip->x + _clip->w),
                    y1 = std::min(box.y + box.h, _clip->y + _clip->h);
        box = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
        // A text wholly hidden by its masks is not recorded.
        any = box.w > 0 && box.h > 0;
    }
    if (any) {
        drawn.box = box;
        _drawnTexts.push_back(drawn);
    }
}

}  // namespace vexa::app::viewer
