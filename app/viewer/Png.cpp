/*
 * Writes and reads RGBA pictures through libpng's simplified API, where a single png_image struct
 * carries the size, the format and the message of a failed call.
 */
#include "app/viewer/Png.h"

#include <png.h>

#include <cstring>

namespace vexa::app::viewer {

bool WritePng(const std::string& file, const RgbaImage& image, std::string* error) {
    // Four bytes a pixel: a 2 by 3 picture needs 24. With a shorter buffer libpng would read past
    // its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&png, file.c_str(), 0, image.pixels.data(), 0, nullptr) == 0) {
        if (error) *error = "cannot write '" + file + "': " + png.message;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& file, RgbaImage& image, std::string* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, file.c_str()) == 0) {
        if (error) *error = "cannot read '" + file + "': " + png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    // From here on the caller's image is overwritten: a file that fails in its pixel data leaves
    // the new size behind, one that fails earlier leaves image as it was.
    image.width = int(png.width);
    image.height = int(png.height);
    image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        if (error) *error = "cannot read '" + file + "': " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace vexa::app::viewer
