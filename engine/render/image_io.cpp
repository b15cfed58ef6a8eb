/*
 * Encodes an RGBA image to PNG in memory with stb, then writes the finished bytes to disk in one
 * go, so encoding failures never touch the file.
 */
#include "engine/render/image_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/log.h"

// The PNG encoder is stb's (Debian's libstb-dev), compiled into this file alone: its own
// deflate, no image library at run time, the same code in the browser build.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine {

namespace {

// Callback for stb; context is the vector that encodePng passes as &png. Appending keeps the bytes
// in order however many calls deliver them.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<unsigned char> encodePng(const Image& image) {
    std::vector<unsigned char> png;
    // stb gets no buffer length, so a short buffer would be read past its end. A 2 x 3 image must
    // hold exactly 24 bytes.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.w) * image.h * 4) return png;
    if (!stbi_write_png_to_func(appendBytes, &png, image.w, image.h, 4, image.rgba.data(), image.w * 4)) png.clear();
    return png;
}

bool savePng(const Image& image, const std::string& path) {
    // Checked here as well because encodePng returns the same empty vector for a bad image and a
    // failed encode.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.w) * image.h * 4) {
        LogError("savePng " + path + ": image is empty or its pixel buffer does not match " +
                 std::to_string(image.w) + "x" + std::to_string(image.h));
        return false;
    }
    std::vector<unsigned char> png = encodePng(image);
    if (png.empty()) {
        LogError("savePng " + path + ": the encoder refused a " + std::to_string(image.w) + "x" +
                 std::to_string(image.h) + " image");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        LogError("savePng " + path + ": cannot open for writing: " + std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Saved now because fclose may overwrite errno. fclose also flushes buffered data, so a full
    // disk may only show there.
    int writeError = errno;
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        LogError("savePng " + path + ": cannot write: " + std::strerror(written ? errno : writeError));
        // Leaves no truncated PNG behind; a file already at this path was emptied by the "wb"
        // open.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
