// PNG files of RGBA pixels, rows top first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vexa::app::viewer {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4
};

bool WritePng(const std::string& file, const RgbaImage& image, std::string* error);
bool ReadPng(const std::string& file, RgbaImage& image, std::string* error);

}  // namespace vexa::app::viewer
