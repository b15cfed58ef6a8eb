#pragma once
// Writing painted images to disk: contact sheets of the art and screenshots.
#include <string>
#include <vector>

#include "engine/render/painter.h"

namespace engine {

// Saves `image` as a PNG at `path`. On failure logs an error naming the path and the
// reason and returns false; an empty image is refused the same way.
bool savePng(const Image& image, const std::string& path);
// The PNG file of `image` in memory (8-bit RGBA); empty for an empty or mismatched image.
std::vector<unsigned char> encodePng(const Image& image);

}  // namespace engine
