#include "engine/render/sprite.h"

#include <cmath>
#include <map>

#include "engine/core/log.h"

namespace engine {
namespace {

std::map<std::string, SpritePtr>& library() {
    static std::map<std::string, SpritePtr> sprites;
    return sprites;
}

uint64_t nextSpriteId() {
    static uint64_t id = 0;
    return ++id;
}

// Empty when the sprite may be registered, else what is wrong with it.
std::string problemWith(const std::string& name, const Image& image, float ppu, Vec2 pivot,
                        int border) {
    if (name.empty()) return "the name is empty";
    if (image.empty()) return "the image is empty";
    if (image.rgba.size() != static_cast<size_t>(image.w) * static_cast<size_t>(image.h) * 4)
        return "the pixel buffer holds " + std::to_string(image.rgba.size()) + " bytes, not " +
               std::to_string(image.w) + "x" + std::to_string(image.h) + "x4";
    if (!std::isfinite(ppu) || ppu <= 0)
        return "pixels per unit must be positive, got " + std::to_string(ppu);
    if (!(pivot.x >= 0 && pivot.x <= 1 && pivot.y >= 0 && pivot.y <= 1))
        return "the pivot must lie in 0..1, got (" + std::to_string(pivot.x) + ", " +
               std::to_string(pivot.y) + ")";
    if (border < 0 || 2 * border >= image.w || 2 * border >= image.h)
        return "slice border " + std::to_string(border) + " does not fit an image of " +
               std::to_string(image.w) + "x" + std::to_string(image.h);
    return {};
}

}  // namespace

SpritePtr SpriteLibrary::add(const std::string& name, Image image, float pixelsPerUnit, Vec2 pivot,
                             int sliceBorder) {
    if (std::string problem = problemWith(name, image, pixelsPerUnit, pivot, sliceBorder);
        !problem.empty()) {
        LogError("sprite '" + name + "' refused: " + problem);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->image = std::move(image);
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->pivot = pivot;
    sprite->sliceBorder = sliceBorder;
    sprite->id = nextSpriteId();
    library()[name] = sprite;
    return sprite;
}

void SpriteLibrary::put(SpritePtr sprite) {
    if (sprite) library()[sprite->name] = std::move(sprite);
}

SpritePtr SpriteLibrary::get(const std::string& name) {
    auto it = library().find(name);
    return it == library().end() ? nullptr : it->second;
}

std::vector<std::string> SpriteLibrary::names() {
    std::vector<std::string> out;
    for (auto& [name, sprite] : library()) out.push_back(name);
    return out;
}

void SpriteLibrary::remove(const std::string& name) {
    library().erase(name);
}

void SpriteLibrary::clear() {
    library().clear();
}

}  // namespace engine
