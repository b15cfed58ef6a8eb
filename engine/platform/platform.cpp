/*
 * Connects the game to SDL's device services and turns system events into background and
 * foreground transitions. An event filter, installed in the constructor, sees each event as SDL
 * delivers it and calls enterBackground() or comeBack(), which run the registered hooks.
 * inBackground_ folds the several events of one transition into a single run of the hooks. The
 * simulate calls take the same route by pushing events, or call the transition directly when no
 * filter is installed.
 */
#include "engine/platform/platform.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Platform::Platform(Engine& engine, PlatformOptions options)
    : engine_(engine),
      options_(options),
      reachability_(options.offline ? NetworkReachability::NotReachable : NetworkReachability::ViaLocalAreaNetwork) {
    // SDL's events must be initialised before the platform is built, or no filter is installed for
    // its whole life.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        // SDL reports false when no filter is set; the null then tells eventFilter() there is
        // nobody to pass events to.
        if (!SDL_GetEventFilter(&previousFilter_, &previousFilterData_)) {
            previousFilter_ = nullptr;
            previousFilterData_ = nullptr;
        }
        SDL_SetEventFilter(&Platform::eventFilter, this);
        filtering_ = true;
    }
}

Platform::~Platform() {
    if (!filtering_ || !SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_EventFilter current = nullptr;
    void* data = nullptr;
    // Only ours is given back: a filter set after this one stays.
    if (SDL_GetEventFilter(&current, &data) && current == &Platform::eventFilter && data == this)
        SDL_SetEventFilter(previousFilter_, previousFilterData_);
}

Platform* Platform::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<Platform>() : nullptr;
}

int Platform::screenWidth() const { return engine_.screen().width; }

void Platform::setNeverSleep() {
    engine_.screen().neverSleep = true;
    // Applied at once rather than at the next frame.
    beginFrame(engine_);
}

bool Platform::neverSleep() const { return engine_.screen().neverSleep; }

void Platform::beginFrame(Engine& engine) {
    // Headless there is no screen to keep awake; the request is still recorded in Screen.
    if (!engine.screen().neverSleep || screenSaverOff_ || options_.headless) return;
    // Without video the flag stays clear, so a later frame tries again.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_DisableScreenSaver();
    screenSaverOff_ = true;
}

bool Platform::openUrl(const std::string& url) {
    if (url.empty()) {
        LogError("open web page: no address given");
        return false;
    }
    // Recorded before the attempt, so an address the system fails to open is in the list too; an
    // empty one is not.
    openedUrls_.push_back(url);
    if (options_.headless) {
        Log("open web page: " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogError("open web page " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

int Platform::onGoingToBackground(Hook hook) {
    // Both lists draw from one counter, so an id is unique across them and removeHook() need not
    // know which list holds it.
    backgroundHooks_.push_back({nextId_, std::move(hook)});
    return nextId_++;
}

int Platform::onComingBack(Hook hook) {
    comeBackHooks_.push_back({nextId_, std::move(hook)});
    return nextId_++;
}

void Platform::removeHook(int id) {
    auto same = [id](const Entry& e) { return e.id == id; };
    std::erase_if(backgroundHooks_, same);
    std::erase_if(comeBackHooks_, same);
}

// A copy, so a hook may add or remove hooks while they run.
void Platform::runHooks(const std::vector<Entry>& hooks) {
    std::vector<Entry> copy = hooks;
    // A hook removed by an earlier one still runs this time, and one added waits for the next
    // transition.
    for (const Entry& e : copy)
        if (e.hook) e.hook();
}

void Platform::enterBackground() {
    if (inBackground_) return;
    // Set before the hooks run, so a hook that leads back here returns at the check above.
    inBackground_ = true;
    runHooks(backgroundHooks_);
    // After the hooks, so preferences they set are part of what is written.
    if (flush_) flush_();
}

void Platform::comeBack() {
    if (!inBackground_) return;
    inBackground_ = false;
    runHooks(comeBackHooks_);
}

namespace {
void pushAppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    // SDL_PushEvent passes the event through the filter before queueing it, so the hooks have run
    // by the time this returns.
    SDL_PushEvent(&e);
}
}  // namespace

void Platform::simulateGoingToBackground() {
    if (!filtering_ || !SDL_WasInit(SDL_INIT_EVENTS)) return enterBackground();
    pushAppEvent(SDL_APP_WILLENTERBACKGROUND);
    pushAppEvent(SDL_APP_DIDENTERBACKGROUND);
}

void Platform::simulateComingBack() {
    if (!filtering_ || !SDL_WasInit(SDL_INIT_EVENTS)) return comeBack();
    pushAppEvent(SDL_APP_WILLENTERFOREGROUND);
    pushAppEvent(SDL_APP_DIDENTERFOREGROUND);
}

int Platform::eventFilter(void* self, SDL_Event* event) {
    auto* p = static_cast<Platform*>(self);
    p->handleSystemEvent(*event);
    if (p->previousFilter_) return p->previousFilter_(p->previousFilterData_, event);
    return 1;  // kept: the input cancels its touches on the same event
}

void Platform::handleSystemEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: enterBackground(); break;
        // The "will enter" event is left to the default case; the hooks wait until the app is in
        // the foreground.
        case SDL_APP_DIDENTERFOREGROUND: comeBack(); break;
        case SDL_APP_TERMINATING:  // the system ends the app now: keep what the player did
            if (flush_) flush_();
            break;
        case SDL_WINDOWEVENT:
            // A minimised window may come back maximised, so both events count. Going from
            // maximised to normal size also sends "restored", which comeBack() ignores because
            // inBackground_ is false.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                enterBackground();
            else if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                comeBack();
            break;
        default: break;
    }
}

}  // namespace engine
