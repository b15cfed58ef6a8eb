#pragma once
// The device services the game asks of the platform: screen width, keeping the screen
// awake, network reachability, opening a web page, and the app's lifecycle (going to the
// background and coming back). Installed as a subsystem of the engine; the game finds it
// with Platform::current().
//
// Lifecycle: phones give an app a short time when it goes to the background and may kill
// it afterwards without another word, so the "going to background" hooks run inside
// SDL's event filter, synchronously while SDL delivers the event, and the preference
// flush runs right after them, before the filter returns. On a phone SDL may deliver
// that event from its own thread while the main loop is parked; the hooks must only do
// what is safe there (pause the level, write preferences), never wait on the main loop.
// On the desktop, minimising the window counts as going to the background.
//
// SDL has one event filter. The platform takes it while it lives, passes every event on
// to a filter set before it (whose answer then counts) and gives it back when it goes;
// it keeps every event itself, so the input still sees the transitions. Setting a
// filter makes SDL drop the events already queued, which at start-up are none that
// matter. Code that sets a filter of its own after the platform would cut it off: the
// engine sets none.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"

union SDL_Event;

namespace engine {

class Engine;

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

struct PlatformOptions {
    bool headless = false;  // no browser, no screen saver: requests are logged and recorded
    bool offline = false;   // reachability starts as NotReachable
};

class Platform : public Subsystem {
public:
    using Hook = std::function<void()>;

    Platform(Engine& engine, PlatformOptions options);
    ~Platform() override;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The running engine's platform; null when none is installed.
    static Platform* current();

    // --- screen ------------------------------------------------------------------
    // Width of the logical canvas in the units touches and the pointer use.
    int screenWidth() const;
    // The screen never dims while the game runs. Also honoured when the game sets
    // Screen::neverSleep itself (applied at the next frame).
    void setNeverSleep();
    bool neverSleep() const;

    // --- network -----------------------------------------------------------------
    NetworkReachability reachability() const { return reachability_; }
    void setReachability(NetworkReachability r) { reachability_ = r; }
    bool internetReachable() const { return reachability_ != NetworkReachability::NotReachable; }

    // --- web pages ---------------------------------------------------------------
    // Opens the page in the system browser; headless, writes the address to the log
    // instead. Every address asked for is recorded, in order. False (logged) when the
    // address is empty or the system could not open it.
    bool openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // --- lifecycle ---------------------------------------------------------------
    // Hooks run in the order added; the returned id removes one again.
    int onGoingToBackground(Hook hook);
    int onComingBack(Hook hook);
    void removeHook(int id);
    // Run after the going-to-background hooks, and when the system ends the app: the
    // preference store's flush.
    void setPreferenceFlush(Hook flush) { flush_ = std::move(flush); }
    bool inBackground() const { return inBackground_; }

    // What the event filter does, callable directly. Repeated calls without the opposite
    // one in between do nothing (SDL sends "will" and "did" for one transition).
    void enterBackground();
    void comeBack();
    // For headless runs and tests: the same transitions as the system's. When SDL's
    // event loop runs, the events are pushed through SDL, so the event filter, the input
    // (touches cancelled) and everything else see exactly what a phone would send.
    void simulateGoingToBackground();
    void simulateComingBack();

    void beginFrame(Engine& engine) override;

private:
    struct Entry {
        int id;
        Hook hook;
    };
    static int eventFilter(void* self, SDL_Event* event);
    void handleSystemEvent(const SDL_Event& event);
    void runHooks(const std::vector<Entry>& hooks);

    Engine& engine_;
    PlatformOptions options_;
    NetworkReachability reachability_;
    std::vector<std::string> openedUrls_;
    std::vector<Entry> backgroundHooks_, comeBackHooks_;
    Hook flush_;
    int nextId_ = 1;
    bool inBackground_ = false;
    bool filtering_ = false;
    int (*previousFilter_)(void*, SDL_Event*) = nullptr;
    void* previousFilterData_ = nullptr;
    bool screenSaverOff_ = false;
};

}  // namespace engine
