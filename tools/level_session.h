#pragma once
// One level played headless in this process, the way `velmora --headless --script`
// plays it: the same scene list and level builder, fixed 1/60 s frames, and script
// commands carried out by the engine's own ScriptRunner (so `shot DX DY` presses the
// ball's centre, drags and releases exactly as the binary does). No window, no SDL and
// no sound device (unless asked to draw): the process stays single-threaded during
// play, so a tool may fork() it to keep a copy of a level in mid-play.
//
// The preference store starts empty, as a fresh --data-dir does, and lives in memory
// unless a data folder is given.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace engine {
class ScriptedInput;
}

namespace game {
class GameController;
class GameManager;
class Skull;
}  // namespace game

namespace tools {

// Once per process, before the first session: sprites, clips and resources, and the
// scene list of the content folder. False with the validator's one-line error.
bool prepareContent(std::string& error);

enum class LevelPhase { Info, Playing, Cleared, Failed };

// Told around every frame a session runs (benchmarks time and count them).
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void beforeFrame() = 0;
    virtual void afterFrame() = 0;
};

struct SessionOptions {
    // Draw every frame offscreen through the game's renderer (SDL's offscreen video
    // driver, software renderer), as the window draws it; off, nothing is drawn.
    bool draw = false;
    // Keep the preferences in this folder, saved as the game saves them; empty: in memory.
    std::filesystem::path dataDir;
};

class LevelSession {
public:
    // Loads level `number` (build index number + 1); prepareContent must have passed.
    explicit LevelSession(int number, SessionOptions options = {});
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Carries out script lines (the --script language) frame by frame; false with
    // "script:LINE: ..." when a line is malformed or cannot be carried out.
    bool run(std::string_view scriptLines, std::string& error);
    void frames(int n);

    LevelPhase phase() const;
    bool buttonShown(const std::string& name) const;
    int lifeTotal() const;
    int bottleTotal() const;
    // Balloons still up, and the countdown (0 in untimed levels).
    int balloons() const;
    float timeLeft() const;
    // Launched and not yet back in the slingshot.
    bool ballOut() const;
    // The fastest standing bottle's speed: a shelf may still be tipping over.
    float bottleMotion() const;
    // The level's pull radius, for choosing shots inside it.
    float radiusPull() const;
    // The prefs value "levelReached" (0 when unset).
    int levelReached() const;
    long framesRun() const;

    // Until reset with nullptr; the observer must outlive the frames it watches.
    void observeFrames(FrameObserver* observer) { observer_ = observer; }

    engine::Engine& engine() { return *engine_; }

private:
    game::GameManager* manager() const;
    game::GameController* controller() const;
    game::Skull* ball() const;
    void frame();

    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedInput* input_ = nullptr;
    FrameObserver* observer_ = nullptr;
};

}  // namespace tools
