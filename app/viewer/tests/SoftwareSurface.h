// What a drawing makes on SDL's software renderer: a surface of the given size, the renderer over
// it, the drawing, then the surface's pixels row by row (ARGB8888).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace vexa::app::viewer {

template <typename Draw>
std::vector<std::uint32_t> DrawnOnSoftwareSurface(int width, int height, Draw&& draw) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    EXPECT_NE(renderer, nullptr) << SDL_GetError();
    std::vector<std::uint32_t> out;
    if (renderer != nullptr) {
        draw(renderer);
        const auto* pixels = static_cast<const std::uint32_t*>(surface->pixels);
        for (int y = 0; y < height; ++y)
            out.insert(out.end(), pixels + y * (surface->pitch / 4), pixels + y * (surface->pitch / 4) + width);
        SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(surface);
    return out;
}

}  // namespace vexa::app::viewer
