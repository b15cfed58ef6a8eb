#pragma once
// Draws the scene with SDL2: the main camera's background, the world renderables back to
// front, then the screen layers (UI canvases, overlays) on top.
//
// Every frame is drawn in the logical 1280 x 720 canvas's pixels, so drawing code and
// screenshots never see the window's size, straight into the window: no canvas texture
// in between, so a frame fills its pixels once and switches no render target (a switch
// costs a framebuffer check in the browser's WebGL):
//  * window: resizable and high-DPI aware; SDL_RenderSetLogicalSize scales the canvas
//    to it letterboxed (black bars cleared only when there are bars) and moves SDL's
//    mouse and touch events into canvas pixels for the input subsystem. Text is
//    rasterised at the window's scale (1 to 3, in quarter steps) so it stays sharp.
//  * headless: SDL's "offscreen" video driver (asked for through the hint unless the
//    environment already names a driver) and the software renderer: the same drawing
//    code, no display needed. Where no such driver exists, a software renderer on a
//    plain memory surface stands in.
// Screenshots read the canvas back with SDL_RenderReadPixels and write a PNG: headless
// the last frame drawn; in the window, whose shown frame is gone, the scene drawn again
// into a 1280 x 720 texture.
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
    // Device pixels of the window per logical pixel, in quarter steps from 1 to 3 (text
    // is rasterised at it); always 1 headless.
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
    void fitCanvasToWindow();
    void drawInto(const Scene& scene, float scale);

    bool headless_ = false;
    bool videoInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless stand-in when there is no offscreen driver
    SDL_Renderer* renderer_ = nullptr;
    float canvasScale_ = 1;
    bool letterboxed_ = false;
    SDL_Texture* shot_ = nullptr;  // 1280 x 720, a window's screenshots are drawn into
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> text_;
    int framesDrawn_ = 0;
    // Kept from frame to frame, so drawing a frame allocates nothing of its own.
    WorldDrawOrder worldOrder_;
    std::vector<ScreenLayer*> layers_;
};

}  // namespace engine
