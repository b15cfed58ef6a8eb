#pragma once
// Draws the scene with SDL2: the main camera's background, the world renderables back to
// front, then the screen layers (UI canvases, overlays) on top.
//
// Every frame is drawn into a target texture holding the logical 1280 x 720 canvas, so
// drawing code and screenshots never see the window's size:
//  * window: resizable and high-DPI aware; the canvas is copied to it letterboxed
//    through SDL_RenderSetLogicalSize, which also moves SDL's mouse and touch events
//    into canvas pixels for the input subsystem. On a window much larger than the
//    canvas the target grows by a scale (1 to 3, in quarter steps) so shapes and text
//    are drawn at the screen's resolution instead of being blown up.
//  * headless: SDL's "offscreen" video driver (asked for through the hint unless the
//    environment already names a driver) and the software renderer: the same drawing
//    code, no display needed. Where no such driver exists, a software renderer on a
//    plain memory surface stands in.
// Screenshots read the canvas back with SDL_RenderReadPixels and write a PNG.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/platform/content.h"
#include "engine/render/painter.h"
#include "engine/render/renderable_2d.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

class Scene;
class Draw2D;
class TextureCache;
class TextCache;
class ScreenLayer;

struct RendererOptions {
    bool headless = false;
    std::string title = "Velmora";
    int windowWidth = 1280;  // initial window size in screen points; the canvas is fixed
    int windowHeight = 720;
    bool vsync = true;
    // The window draws with SDL's software renderer even where a GPU one exists (machines
    // with broken drivers; tests under the offscreen driver).
    bool softwareRenderer = false;
    std::string fontPath = uiFont().string();  // found at run time; empty draws no text
};

class Renderer : public Subsystem {
  public:
    // nullptr, with a log line saying why, when SDL gives no window or renderer.
    static std::unique_ptr<Renderer> create(const RendererOptions& options = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Engine frame step 7: draws the engine's scene and shows it in the window.
    void render(Engine& engine) override;
    // The scene on screen is about to be replaced: drawn (and shown) once more as it
    // ends, so the window and a screenshot keep that picture until the next scene has
    // had its first frame. Also headless, where it is the picture a screenshot reads.
    void sceneSwitching(Engine& engine) override;
    // Draws a scene into the canvas without showing it (headless screenshots).
    void drawFrame(const Scene& scene);

    // The last drawn canvas as RGBA pixels, 1280 x 720, opaque. When nothing has been
    // drawn yet the running engine's scene is drawn first, as it is.
    Image readPixels();
    // Writes readPixels() as a PNG; false (and a log line naming the path) on failure.
    bool screenshot(const std::string& path);

    bool headless() const { return headless_; }
    // Device pixels of the canvas target per logical pixel; always 1 headless.
    float canvasScale() const { return canvasScale_; }
    int framesDrawn() const { return framesDrawn_; }
    // Window pixels to canvas pixels (the inverse of the letterboxing).
    Vec2 windowToLogical(Vec2 windowPixels) const;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    TextCache& textCache() { return *text_; }
    TextureCache& textureCache() { return *textures_; }

  private:
    Renderer() = default;
    bool open(const RendererOptions& options);
    bool openHeadless();
    bool openWindow(const RendererOptions& options);
    void present();
    bool makeCanvas(float scale);
    void fitCanvasToWindow();

    bool headless_ = false;
    bool videoInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless stand-in when there is no offscreen driver
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* canvas_ = nullptr;
    float canvasScale_ = 1;
    SDL_Texture* shot_ = nullptr;  // 1280 x 720, for reading back a scaled canvas
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> text_;
    int framesDrawn_ = 0;
    // Kept from frame to frame, so drawing a frame allocates nothing of its own.
    WorldDrawOrder worldOrder_;
    std::vector<ScreenLayer*> layers_;
};

}  // namespace engine
