// Draws one frame of the game into an SDL renderer: the meshes of the scene (and stand-ins for
// objects with colliders and no mesh) projected through the main camera and painted far to near,
// particles as small quads, then the canvases in their sorting order: images as the pictures
// their sprites name or as rounded panels of their colour, fills, outlined text (at the size a
// best-fit text shrinks to) and alpha, each clipped to the rect masks above it.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "app/viewer/TriangleRaster.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Graphic;
class Image;
class Mesh;
class RectTransform;
class Text;
}  // namespace engine

typedef struct _TTF_Font TTF_Font;

namespace vexa::app::viewer {

// The font every text is set in (fonts-dejavu-core).
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A text as drawn in the last frame: its object, colour, the box its lines cover (output pixels)
// and the outline round its letters (its colour and width in output pixels).
struct DrawnText {
    const engine::GameObject* object = nullptr;
    glm::vec4 color{1.f};
    SDL_FRect box{0, 0, 0, 0};
    glm::vec4 edge{0.f, 0.f, 0.f, 1.f};
    int edgeWidth = 0;
};

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Without a font, texts are left out (logged once).
    bool LoadFont(const std::string& file, std::string* error);
    // The sprites' looks by sprite name: {"font": FILE, "sprites": {NAME: {"picture": TEXT},
    // {"panel": [r, g, b, a]} or {"sliced": true}}}; pictures are the font's glyphs, a sliced
    // sprite is a plate of its image's colour. False with the reason.
    bool LoadSpriteLooks(const std::string& file, std::string* error);
    bool HasSpriteLook(const std::string& name) const { return _looks.count(name) != 0; }
    // Clears to the camera's background and draws the scene and the canvases at the renderer's size.
    void DrawFrame();
    // On, the scene is drawn the plain way: every mesh handed whole to the renderer, which fills
    // each triangle (the reference the quick way's pictures are held to).
    void SetPlainScene(bool plain) { _plainScene = plain; }
    // Off, frames leave the texts out (what stands behind them).
    void SetDrawTexts(bool draw) { _drawTexts = draw; }
    const std::vector<DrawnText>& drawnTexts() const { return _drawnTexts; }

    int trianglesDrawn() const { return _triangles; }

private:
    struct Triangle {
        float depth;
        SDL_Vertex v[3];
    };
    struct TextImage {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long lastUsed = 0;
    };

    void DrawScene(const engine::Camera& camera);
    // Copies the scene's picture onto the output.
    void ShowRaster();
    // Whether the mesh placed by the matrix (model to camera space) lies wholly out of view.
    bool OutOfView(const engine::Camera& camera, const engine::Mesh& mesh, const glm::mat4& toView) const;
    void AddMesh(const engine::Camera& camera, const engine::Mesh& mesh, const glm::mat4& model,
                 const std::vector<glm::vec4>& subMeshColors, float depthBias = 0.f);
    void AddParticles(const engine::Camera& camera);
    struct SpriteLook {
        std::string picture;  // the glyphs, when a picture
        glm::vec4 panel{1.f};
        bool sliced = false;  // a plain plate: the image's colour, as an image without a sprite
    };
    void DrawCanvases();
    // The last plate of the screen canvases that covers the whole game screen all but unseen
    // (a screen's background); none when the scene shows through somewhere.
    const engine::Image* FindCover() const;
    // How much of what is under it a panel of that alpha hides.
    float PanelOpacity(float alpha) const;
    // The cover drawn over the cleared background, in the colours its blends would give.
    void DrawCover(const engine::Canvas& root, const engine::GameObject& go);
    // A mask's rect in output pixels, within the outer clip when there is one.
    SDL_FRect Clip(const engine::Canvas& root, const engine::RectTransform& rect,
                   const std::optional<SDL_FRect>& outer) const;
    void DrawImage(const engine::Image& image, const glm::vec2 corners[4], const glm::vec4& color);
    void Panel(const glm::vec2 corners[4], const glm::vec4& color);
    void Panel(const glm::vec2 corners[4], const glm::vec4& color, const glm::vec4& edgeColor, float edgeWidth);
    void Picture(const std::string& name, const std::string& glyphs, const glm::vec2 corners[4],
                 const glm::vec4& color);
    void DrawGraphic(const engine::Canvas& root, const engine::GameObject& go, const engine::Graphic& graphic);
    void DrawText(const engine::Canvas& root, const engine::Text& text, const glm::vec2 corners[4], float alpha);
    // The font at the size; with an outline of that many output pixels round each letter.
    TTF_Font* Font(int pixels, int outline = 0);
    void Quad(const glm::vec2 corners[4], const glm::vec4& color);
    // Untextured triangles in the renderer; opaque ones skip the blend.
    void Geometry(const SDL_Vertex* vertices, int count, const int* indices, int indexCount, bool opaque);
    void Fan(const glm::vec2& centre, const std::vector<glm::vec2>& rim, const glm::vec4& color);
    // On the software renderer, fills the indexed triangles of one colour itself and copies
    // them over the output; false when they are the renderer's to draw.
    bool FillShape(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& order);
    // Copies the shape just filled, of that size at that output pixel, over the output.
    bool CopyShape(const glm::ivec2& lo, int w, int h);
    // The level transition's cover: the rect's colour outside a circle about its centre whose
    // radius is the given share of the way to a corner.
    void CircleWipe(const glm::vec2 corners[4], float radius, const glm::vec4& color);

    // Screen pixels (y down) to output pixels.
    SDL_FPoint Out(float x, float y) const { return {_offset.x + x * _scale, _offset.y + y * _scale}; }

    SDL_Renderer* _renderer;
    SDL_BlendMode _blend = SDL_BLENDMODE_BLEND;  // the renderer's own, kept between draws
    int _width = 0, _height = 0;                 // the game's screen
    float _scale = 1.f;
    glm::vec2 _offset{0.f};
    std::string _fontFile;
    std::map<std::pair<int, int>, TTF_Font*> _fonts;  // by size and outline
    std::map<std::string, SpriteLook> _looks;
    TTF_Font* _pictureFont = nullptr;
    std::map<std::string, TextImage> _pictures;
    std::map<std::string, bool> _warned;
    bool _drawTexts = true;
    bool _plainScene = false;
    std::vector<DrawnText> _drawnTexts;
    std::optional<SDL_FRect> _clip;         // the masks' clip of the graphic being drawn
    const engine::Image* _cover = nullptr;  // this frame's (FindCover)
    glm::vec4 _background{0.f};             // the camera's clear colour
    std::map<std::string, TextImage> _texts;
    std::vector<Triangle> _scene;
    std::vector<Triangle> _squad;  // the troops' triangles, drawn over the scene's
    bool _addingSquad = false;
    std::vector<glm::vec3> _viewVertices, _worldVertices;  // the mesh being added, placed
    std::vector<glm::vec4> _colors;                        // the renderer being added, its colours
    std::vector<SDL_Vertex> _batch;
    TriangleRaster _raster;
    bool _ownFill = false;  // the software renderer: the painter fills the scene and the panels
    glm::ivec2 _outSize{0};
    TriangleRaster _shape;  // a panel being filled
    std::vector<SDL_Vertex> _shapeList;
    struct ShapeImage {
        SDL_Texture* texture = nullptr;
        bool renderers = false;  // a rectangle the renderer fills itself
        long lastUsed = 0;
    };
    std::unordered_map<std::string, ShapeImage> _shapes;  // filled shapes by their box, corners and colour
    SDL_Texture* _shapeTexture = nullptr;                 // a shape not kept, on its way to the output
    glm::ivec2 _shapeTextureSize{0};
    SDL_Texture* _sceneTexture = nullptr;
    glm::ivec2 _sceneTextureSize{0};
    long _frame = 0;
    int _triangles = 0;
};

}  // namespace vexa::app::viewer
