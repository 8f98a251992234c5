// The raster's triangles are SDL's software renderer's pixel for pixel: the same scatter of
// triangles, opaque and see-through, large and small, drawn one by one by both.
#include <SDL.h>

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "app/viewer/TriangleRaster.h"
#include "app/viewer/tests/SoftwareSurface.h"

namespace vexa::app::viewer {
namespace {

constexpr int kRasterW = 160, kRasterH = 120;

struct Tri {
    SDL_FPoint p[3];
    SDL_Color c;
};

// What SDL's software renderer draws of the triangles over the background, one call each.
std::vector<std::uint32_t> SdlPicture(const std::vector<Tri>& tris, std::uint32_t background) {
    return DrawnOnSoftwareSurface(kRasterW, kRasterH, [&](SDL_Renderer* renderer) {
        SDL_SetRenderDrawColor(renderer, Uint8(background >> 16), Uint8(background >> 8), Uint8(background),
                               Uint8(background >> 24));
        SDL_RenderClear(renderer);
        for (const Tri& t : tris) {
            SDL_SetRenderDrawBlendMode(renderer, t.c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const SDL_Vertex v[3] = {{t.p[0], t.c, {0, 0}}, {t.p[1], t.c, {0, 0}}, {t.p[2], t.c, {0, 0}}};
            SDL_RenderGeometry(renderer, nullptr, v, 3, nullptr, 0);
        }
        SDL_RenderFlush(renderer);
    });
}

std::vector<std::uint32_t> RasterPicture(const std::vector<Tri>& tris, std::uint32_t background) {
    TriangleRaster raster;
    raster.Clear(kRasterW, kRasterH, background);
    for (const Tri& t : tris) raster.Fill(t.p[0], t.p[1], t.p[2], t.c);
    return {raster.pixels(), raster.pixels() + kRasterW * kRasterH};
}

// The first pixel that differs, as "x,y sdl raster"; empty when none does.
std::string FirstDifference(const std::vector<std::uint32_t>& sdl, const std::vector<std::uint32_t>& raster) {
    if (sdl.size() != raster.size()) return "sizes differ";
    for (std::size_t i = 0; i < sdl.size(); ++i)
        if (sdl[i] != raster[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "%d,%d sdl %08x raster %08x", int(i % kRasterW), int(i / kRasterW), sdl[i],
                          raster[i]);
            return text;
        }
    return {};
}

TEST(TriangleRaster, FillsTheSamePixelsAsTheSoftwareRenderer) {
    struct Case {
        const char* what;
        float spread;      // how far outside the picture points may lie
        bool seeThrough;   // some colours blended
        bool wholePoints;  // points on whole pixels (edges through pixel corners)
    };
    const Case cases[] = {
        {"opaque inside", 0.f, false, false},
        {"opaque past the edges", 80.f, false, false},
        {"see-through over opaque", 40.f, true, false},
        {"on whole pixels: shared edges and flat ones", 10.f, true, true},
        // Near the camera a triangle runs far past the picture: SDL's 32-bit sums wrap round.
        {"far past the picture", 3e5f, true, false},
        {"past the range of an int", 4e9f, true, false},
    };
    for (const Case& c : cases) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(-c.spread, kRasterW + c.spread), y(-c.spread, kRasterH + c.spread);
        std::uniform_int_distribution<int> byte(0, 255);
        std::vector<Tri> tris;
        for (int i = 0; i < 300; ++i) {
            Tri t;
            for (SDL_FPoint& p : t.p) {
                p = {x(random), y(random)};
                if (c.wholePoints) p = {float(int(p.x)), float(int(p.y))};
            }
            // Small ones too: a third within a few pixels of the first point.
            if (i % 3 == 0)
                for (int k = 1; k < 3; ++k)
                    t.p[k] = {t.p[0].x + float(byte(random) % 9) - 4.f, t.p[0].y + float(byte(random) % 9) - 4.f};
            t.c = {Uint8(byte(random)), Uint8(byte(random)), Uint8(byte(random)),
                   Uint8(c.seeThrough && i % 2 == 1 ? byte(random) : 255)};
            tris.push_back(t);
            // A second triangle along the same edge, the other way round: no gap, no overlap.
            if (c.wholePoints && i % 4 == 0) tris.push_back({{t.p[1], t.p[0], {t.p[0].x + 5, t.p[1].y - 7}}, t.c});
        }
        const std::uint32_t background = 0xff203040;
        EXPECT_EQ(FirstDifference(SdlPicture(tris, background), RasterPicture(tris, background)), "") << c.what;
    }
}

// One call of many triangles, some pairs of them upright rectangles as a square particle or a
// face seen straight on makes them: the software renderer fills those as rectangles.
TEST(TriangleRaster, FillsOneCallsRectanglesAsTheSoftwareRendererDoes) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-20.f, kRasterW + 20.f), y(-20.f, kRasterH + 20.f), size(0.f, 30.f);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<SDL_Vertex> list;
    for (int i = 0; i < 200; ++i) {
        const SDL_Color c{Uint8(byte(random)), Uint8(byte(random)), Uint8(byte(random)),
                          Uint8(i % 3 == 0 ? byte(random) : 255)};
        const float x0 = x(random), y0 = y(random), x1 = x0 + size(random) - 3.f, y1 = y0 + size(random) - 3.f;
        const SDL_FPoint p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const int kind = i % 5;
        const auto add = [&](int a, int b, int d, SDL_Color color) {
            for (const int k : {a, b, d}) list.push_back({p[k], color, {0, 0}});
        };
        if (kind == 0) {  // a rectangle, corners as a particle's
            add(0, 1, 2, c), add(0, 2, 3, c);
        } else if (kind == 1) {  // a rectangle, the other diagonal
            add(1, 2, 3, c), add(3, 0, 1, c);
        } else if (kind == 2) {  // two colours: two triangles
            add(0, 1, 2, c), add(0, 2, 3, {c.g, c.b, c.r, c.a});
        } else if (kind == 3) {  // a lone triangle between
            add(0, 1, 3, c);
        } else {  // a quad that is not upright
            list.push_back({{x0, y0}, c, {0, 0}}), list.push_back({{x1, y0 + 2}, c, {0, 0}});
            list.push_back({{x1, y1}, c, {0, 0}}), list.push_back({{x0, y0}, c, {0, 0}});
            list.push_back({{x1, y1}, c, {0, 0}}), list.push_back({{x0, y1}, c, {0, 0}});
        }
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kRasterW, kRasterH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_SetRenderDrawColor(renderer, 0x20, 0x30, 0x40, 0xff);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, list.data(), int(list.size()), nullptr, 0);
    SDL_RenderFlush(renderer);
    std::vector<std::uint32_t> sdl;
    const auto* pixels = static_cast<const std::uint32_t*>(surface->pixels);
    for (int row = 0; row < kRasterH; ++row)
        sdl.insert(sdl.end(), pixels + row * (surface->pitch / 4), pixels + row * (surface->pitch / 4) + kRasterW);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);

    TriangleRaster raster;
    raster.Clear(kRasterW, kRasterH, 0xff203040);
    raster.FillList(list.data(), int(list.size()));
    EXPECT_EQ(FirstDifference(sdl, {raster.pixels(), raster.pixels() + kRasterW * kRasterH}), "");
}

}  // namespace
}  // namespace vexa::app::viewer
