/*
 * Checks that an image's byte count matches its dimensions, wraps those bytes in an SDL surface
 * without copying them, and has SDL_image encode that surface to disk.
 */
#include "engine/render/image_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/log.h"

namespace engine {

bool savePng(const Image& image, const std::string& path) {
    // SDL relies on the size and pitch it is given, so a 2 x 3 image must hold exactly 24 bytes.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.w) * image.h * 4) {
        LogError("savePng " + path + ": image is empty or its pixel buffer does not match " +
                 std::to_string(image.w) + "x" + std::to_string(image.h));
        return false;
    }
    // SDL only reads the pixels through the surface; the const_cast never writes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.w,
                                                              image.h, 32, image.w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        LogError("savePng " + path + ": cannot wrap the pixels: " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) LogError("savePng " + path + ": " + IMG_GetError());
    // Reached on both outcomes; frees the surface but not the pixels, which still belong to the
    // image.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
