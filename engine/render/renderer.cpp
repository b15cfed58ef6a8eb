#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/draw_2d.h"
#include "engine/render/image_io.h"
#include "engine/render/logical_canvas.h"
#include "engine/render/renderable_2d.h"
#include "engine/render/screen_layer.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_cache.h"

namespace engine {
namespace {

// Textures of sprites not drawn for this many frames (10 s at 60 fps) are freed.
constexpr uint64_t kTextureIdleFrames = 600;
// Shown where no camera is: a deep blue rather than black, so a missing camera reads as
// "no world" and not as a broken frame.
constexpr Color kNoCameraColor{0.08f, 0.1f, 0.16f, 1};

void drawBackground(Draw2D& d, const Camera* cam) {
    if (!cam) {
        d.clear(kNoCameraColor);
        return;
    }
    // An opaque gradient covers the whole canvas: clearing under it would fill a screen
    // of pixels for nothing.
    if (cam->backgroundTop() != cam->backgroundBottom()) {
        if (cam->backgroundTop().a < 1 || cam->backgroundBottom().a < 1) d.clear(cam->backgroundTop());
        d.gradientRect({0, 0, kCanvasWidth, kCanvasHeight}, cam->backgroundTop(), cam->backgroundBottom());
        return;
    }
    d.clear(cam->backgroundTop());
}

// The enabled screen layers, by layer order, then creation order (insertion sort: a
// handful of layers, and no buffer to allocate as a stable sort would). From the scene's
// list of them, not a search through every component a frame.
void layersInOrder(const Scene& scene, std::vector<ScreenLayer*>& layers) {
    layers.clear();
    scene.forEachOfType<ScreenLayer>([&layers](ScreenLayer* l) {
        if (!l->enabled()) return true;
        // Steps back only past strictly higher orders, so equals stay in the order they arrive:
        // with 0 and 5 in the list, another 0 goes between them.
        auto at = layers.end();
        while (at != layers.begin() && (*(at - 1))->layerOrder() > l->layerOrder()) --at;
        layers.insert(at, l);
        return true;
    });
}

// Screen layers a scene shows at once, with room to spare: the canvases and the overlays.
constexpr size_t kLayerRoom = 32;

}  // namespace

std::unique_ptr<Renderer> Renderer::create(const RendererOptions& options) {
    // The constructor is private, so std::make_unique cannot be used here. When open() fails, the
    // destructor releases whatever had been opened by then.
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->open(options)) return nullptr;
    return r;
}

bool Renderer::open(const RendererOptions& o) {
    headless_ = o.headless;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (headless_ && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    videoInit_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoInit_ && !headless_) {
        LogError(std::string("renderer: SDL video does not start: ") + SDL_GetError());
        return false;
    }
    if (!(headless_ ? openHeadless() : openWindow(o))) return false;

    layers_.reserve(kLayerRoom);
    textures_ = std::make_unique<TextureCache>(renderer_);
    text_ = std::make_unique<TextCache>(renderer_, o.fontPath);
    return true;
}

bool Renderer::openHeadless() {
    if (videoInit_) {
        // The software renderer draws straight into the window's memory surface; without
        // this SDL would route that surface through an OpenGL texture first.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow("Velmora", 0, 0, kCanvasWidth, kCanvasHeight, SDL_WINDOW_HIDDEN);
        if (window_)
            renderer_ =
                SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_) return true;
        Log(std::string("renderer: no offscreen window (") + SDL_GetError() +
            "); drawing into memory instead");
        // A window left without a renderer is dropped, so the memory surface starts from a clean
        // state.
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    // Without a surface renderer_ stays null, so the one check below reports either failure.
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        LogError(std::string("renderer: no software renderer: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool Renderer::openWindow(const RendererOptions& o) {
    // SDL's software renderer draws into the window's surface, which has the window's
    // size in points, not its pixels: a high-DPI window (a browser canvas at device pixel
    // ratio 3) would show it in its top-left corner while touches map to the whole. So a
    // window that draws in software is made without high-DPI, and its surface covers it.
    auto makeWindow = [&](bool highDpi) {
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.windowWidth,
                                   o.windowHeight, SDL_WINDOW_RESIZABLE | (highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
        if (!window_) LogError(std::string("renderer: no window: ") + SDL_GetError());
        return window_ != nullptr;
    };
    if (o.softwareRenderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!makeWindow(false)) return false;
    } else {
        if (!makeWindow(true)) return false;
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                       (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (!renderer_) {
            Log(std::string("renderer: no accelerated renderer (") + SDL_GetError() + "); using software");
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            if (!makeWindow(false)) return false;
        }
    }
    if (!renderer_)
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        LogError(std::string("renderer: no renderer for the window: ") + SDL_GetError());
        return false;
    }
    SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
    return true;
}

void Renderer::fitCanvasToWindow() {
    if (headless_ || !window_) return;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
    const float fit =
        std::min(static_cast<float>(ow) / kCanvasWidth, static_cast<float>(oh) / kCanvasHeight);
    canvasScale_ = std::clamp(std::round(fit * 4) / 4, 1.f, 3.f);
    // Black bars where the window's shape is not the canvas's.
    letterboxed_ = std::abs(fit * kCanvasWidth - static_cast<float>(ow)) >= 1 ||
                   std::abs(fit * kCanvasHeight - static_cast<float>(oh)) >= 1;
}

Renderer::~Renderer() {
    text_.reset();
    textures_.reset();
    if (shot_) SDL_DestroyTexture(shot_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Renderer::render(Engine& engine) {
    fitCanvasToWindow();
    if (!headless_ && letterboxed_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    drawFrame(engine.scene());
    present();
}

void Renderer::sceneSwitching(Engine& engine) { render(engine); }

void Renderer::drawFrame(const Scene& scene) { drawInto(scene, headless_ ? 1 : canvasScale_); }

// Into the renderer's current target: the window (its logical size scales the canvas to
// it), the headless window's memory, or the texture a screenshot reads.
void Renderer::drawInto(const Scene& scene, float scale) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    Draw2D d(renderer_, *textures_, *text_, scale);
    const Camera* cam = Camera::mainIn(scene);
    if (cam) {
        // Nothing behind the frontmost backdrop that covers the canvas is drawn.
        const std::vector<Renderable2D*>& world = worldOrder_.of(scene);
        size_t first = world.size();
        while (first > 0 && !world[first - 1]->coversCanvas(d, *cam)) --first;
        if (first == 0) drawBackground(d, cam);
        for (size_t i = first == 0 ? 0 : first - 1; i < world.size(); ++i) world[i]->draw(d, *cam);
    } else {
        drawBackground(d, cam);
    }
    layersInOrder(scene, layers_);
    for (ScreenLayer* layer : layers_) {
        layer->drawLayer(d);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    ++framesDrawn_;
    textures_->nextFrame();
    if (framesDrawn_ % kTextureIdleFrames == 0) textures_->sweep(kTextureIdleFrames);
}

void Renderer::present() {
    if (!headless_) SDL_RenderPresent(renderer_);
}

Image Renderer::readPixels() {
    Image img;
    img.w = kCanvasWidth;
    img.h = kCanvasHeight;
    img.rgba.resize(static_cast<size_t>(img.w) * img.h * 4);
    if (headless_) {
        // The window's memory holds the last frame drawn.
        if (framesDrawn_ == 0)
            if (Engine* e = Engine::currentOrNull()) drawFrame(e->scene());
    } else {
        // A shown frame is gone once presented: the scene is drawn again into a texture
        // of the canvas's own size, as headless draws it.
        if (!shot_)
            shot_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      kCanvasWidth, kCanvasHeight);
        if (!shot_) {
            LogError(std::string("renderer: no 1280x720 target to draw a screenshot into: ") +
                     SDL_GetError());
            return {};
        }
        Engine* e = Engine::currentOrNull();
        if (!e) return {};
        SDL_SetRenderTarget(renderer_, shot_);
        drawInto(e->scene(), 1);
    }
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                          img.rgba.data(), img.w * 4);
    if (!headless_) SDL_SetRenderTarget(renderer_, nullptr);
    if (read != 0) {
        LogError(std::string("renderer: cannot read the canvas back: ") + SDL_GetError());
        return {};
    }
    // The canvas is opaque; blending leaves alpha slightly below 255 here and there.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool Renderer::screenshot(const std::string& path) {
    Image img = readPixels();
    // An empty image is how readPixels() reports a failure, which it has already logged in its own
    // words.
    if (img.empty()) {
        LogError("screenshot " + path + ": nothing to save");
        return false;
    }
    return savePng(img, path);
}

Vec2 Renderer::windowToLogical(Vec2 p) const {
    if (headless_ || !window_) return p;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // The output size SDL reports is the current target's; the window's is wanted.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (target) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (target) SDL_SetRenderTarget(renderer_, target);
    if (ww <= 0 || wh <= 0 || ow <= 0 || oh <= 0) return p;
    // Window points to output pixels (high-DPI), then undo the letterbox.
    float px = p.x * ow / ww, py = p.y * oh / wh;
    // The same fit that SDL's logical size uses. A 1000 x 1000 point window with 2000 x 2000
    // output pixels gives scale 1.5625 and bars 437.5 pixels high, so its middle (500, 500)
    // becomes (1000, 1000) and then (640, 360). A point in a bar comes out beyond the canvas: y =
    // 0 gives -280.
    float scale =
        std::min(static_cast<float>(ow) / kCanvasWidth, static_cast<float>(oh) / kCanvasHeight);
    float offX = (ow - kCanvasWidth * scale) * 0.5f, offY = (oh - kCanvasHeight * scale) * 0.5f;
    return {(px - offX) / scale, (py - offY) / scale};
}

}  // namespace engine
