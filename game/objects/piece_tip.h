#pragma once
// The tip the first time a kind of piece appears: a one-screen panel over the level-info
// panel with a picture of the piece and one line on what it does. The level's builder
// gives it one page per kind the level is the first to use (game/scenes/piece_tips.h);
// on the level's first frame it shows the first page the player has not seen yet and
// marks it seen in the preferences (its own key per kind, which stored files of older
// builds simply lack, so they see each tip once too). A tap anywhere on the panel shows
// the next unseen page, or closes the panel after the last one; the info panel and its
// PLAY button are under it. A level with no unseen page keeps the panel hidden.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

class PieceTip : public engine::Component {
public:
    struct Page {
        std::string key;  // the preference that says it has been seen
        engine::Handle<engine::GameObject> card;
    };
    // The panel, a full-screen dimmer that takes the tap; the pages are cards on it.
    engine::Handle<engine::GameObject> Tip;
    std::vector<Page> pages;

    void start() override;
    // The tap: the next unseen page, or the panel closed.
    void OnPieceTip();

    bool showing() const { return Tip && Tip->activeSelf(); }

private:
    // Shows the first unseen page from `from` on and marks it seen; false when none is left.
    bool showNext(size_t from);
    size_t current_ = 0;
};

}  // namespace game
