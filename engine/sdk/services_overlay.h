#pragma once
// How the simulated game-services screens look: a full-screen panel listing the
// leaderboards with the player's best score, or the achievements with their state, drawn
// with the UI kit on a canvas of its own above every game canvas. Objects scripts and
// state dumps see: "ServicesScreen", "ServicesTitle", "ServicesClose".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/input_state.h"
#include "engine/sdk/game_services.h"

namespace engine {

class Engine;

struct ServicesScreen {
    struct Row {
        std::string title;
        std::string detail;           // an achievement's description
        std::optional<int64_t> score;  // a leaderboard's best score, if any
        bool unlocked = false;         // an achievement
    };
    GameServices::Screen screen = GameServices::Screen::None;
    std::vector<Row> rows;
    // A server's leaderboard: its top 10 and the player's rank instead of the rows.
    bool ranked = false;
    std::vector<RankEntry> top;
    std::optional<int64_t> ownRank;
    std::string playerName;
    // The link screen.
    std::string linkCode, linkProblem;
};

class ServicesOverlay {
public:
    explicit ServicesOverlay(Engine& engine);
    ~ServicesOverlay();
    ServicesOverlay(const ServicesOverlay&) = delete;
    ServicesOverlay& operator=(const ServicesOverlay&) = delete;

    void show(const ServicesScreen& screen, GameServices& services);
    // A tap released on the close button closes the screen.
    void handleInput(const InputState& input, GameServices& services);

private:
    struct Parts;
    void build(GameServices& services);

    Engine& engine_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace engine
