#pragma once
// The loading overlay shown while a scene loads in the background: a full-screen panel
// with a title, a progress bar (an Image filled from the left, fill amount 0..1) and a
// percent text. Built under a canvas and returned in pieces for the game to name, wire
// and drive; it starts shown with the bar empty and "0 %".
#include <string>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Image;
class Panel;
class Text;

struct LoadingOverlay {
    GameObject* root = nullptr;  // the panel's object: show and hide this
    Panel* panel = nullptr;
    Image* bar = nullptr;  // ImageType::Filled
    Text* percent = nullptr;
    Text* title = nullptr;
};

// barSprite: a painted bar to fill (drawn sliced), when the art has one.
LoadingOverlay buildLoadingOverlay(GameObject& canvas, const std::string& name = "LoadingCanvas",
                                   const std::string& barSprite = {});

}  // namespace engine::ui
