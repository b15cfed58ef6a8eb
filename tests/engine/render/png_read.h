#pragma once
// Reads a PNG back for the tests with libpng, a decoder independent of the game's own
// writer, so a fault in what the game writes shows as a failed read or wrong pixels.
#include <png.h>

#include <string>

#include "engine/render/painter.h"

namespace engine::test {

struct PngRead {
    Image image;        // 8-bit RGBA; empty when the file did not decode
    std::string error;  // libpng's message when it did not
};

inline PngRead readPng(const std::string& path) {
    PngRead out;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        out.error = png.message;
        return out;
    }
    png.format = PNG_FORMAT_RGBA;
    out.image.w = static_cast<int>(png.width);
    out.image.h = static_cast<int>(png.height);
    out.image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.image.rgba.data(), 0, nullptr)) {
        out.error = png.message;
        out.image = Image{};
    }
    png_image_free(&png);
    return out;
}

}  // namespace engine::test
