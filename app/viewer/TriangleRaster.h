// Flat-coloured triangles filled into a 32-bit ARGB picture, a row's run at a time, by the same
// rules as SDL's software renderer fills them one pixel at a time: vertices cut to whole pixels,
// a pixel taken when its centre is inside (the top and left edges count, the others not), a
// see-through colour blended over what is there as SDL blends a surface onto another.
#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace vexa::app::viewer {

class TriangleRaster {
public:
    // A picture of that size in the colour (0xAARRGGBB), its top left corner at that pixel of
    // the output (what falls outside it is left out).
    void Clear(int left, int top, int width, int height, std::uint32_t argb);
    void Clear(int width, int height, std::uint32_t argb) { Clear(0, 0, width, height, argb); }
    // On, see-through colours are written as they are, alpha and all (into a picture blended over
    // the output later), rather than blended over what is there.
    void SetStraight(bool straight) { _straight = straight; }
    // One triangle of one colour; points in output pixels.
    void Fill(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, const SDL_Color& color);
    // The triangles of one SDL_RenderGeometry call without indices, each of one colour, as the
    // software renderer draws them: two in a row that share two corners and make an upright
    // rectangle of one colour are filled as that rectangle, the others one by one.
    // Returns the rectangles filled so.
    int FillList(const SDL_Vertex* vertices, int count);

    int left() const { return _left; }
    int top() const { return _top; }
    int width() const { return _width; }
    int height() const { return _height; }
    const std::uint32_t* pixels() const { return _pixels.data(); }

private:
    // A rectangle as the software renderer fills one given in floats (blended).
    void FillRect(float x, float y, float w, float h, const SDL_Color& color);

    int _left = 0, _top = 0, _width = 0, _height = 0;
    bool _straight = false;
    std::vector<std::uint32_t> _pixels;
};

}  // namespace vexa::app::viewer
