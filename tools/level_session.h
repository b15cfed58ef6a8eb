#pragma once
// One level played headless in this process, the way `velmora --headless --script`
// plays it: the same scene list and level builder, fixed 1/60 s frames, and script
// commands carried out by the engine's own ScriptRunner (so `shot DX DY` presses the
// ball's centre, drags and releases exactly as the binary does). No window, no SDL and
// no sound device (unless asked to draw): the process stays single-threaded during
// play, so a tool may fork() it to keep a copy of a level in mid-play.
//
// A session keeps what was done to it since its level was loaded (History: the script
// lines run, the frames, the preferences set from outside), and goes back to any such
// point by loading its level afresh and doing it all again: the game plays the same
// frames the same way, so it is the same state, exactly. A trial shot is played on the
// session itself and then undone that way, in this process.
//
// The preference store starts empty, as a fresh --data-dir does, and lives in memory
// unless a data folder is given.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// What was done to a session since its level was loaded, in order.
class History {
public:
    size_t size() const { return steps_.size(); }

private:
    friend class LevelSession;
    struct Step {
        enum class Kind { Run, Frames, PrefInt } kind;
        std::string text;  // the script lines, or the preference's key
        int n = 0;         // frames, or the preference's value
    };
    std::vector<Step> steps_;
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
    // Sets a preference of the session's store, as a purchase outside play would.
    void setPrefInt(const std::string& key, int value);

    // Everything done so far, and the way back to it: the level loaded again from
    // scratch and `to` done again (`to` must be an earlier history of this session). Only
    // for a session whose preferences live in memory: a data folder keeps what was saved.
    const History& history() const { return history_; }
    void restore(const History& to);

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
    void load();
    bool play(std::string_view scriptLines, std::string& error);

    int number_;
    SessionOptions options_;
    History history_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedInput* input_ = nullptr;
    FrameObserver* observer_ = nullptr;
};

}  // namespace tools
