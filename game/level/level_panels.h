#pragma once
// What the level's parts hold: panels (UI objects shown or hidden as a whole) and texts,
// by handle, so a piece the scene lacks, or one that has gone, reads as unset.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine::ui {
class Text;
}

namespace game {

template <class T>
using Ref = engine::Handle<T>;
using Panel = engine::Handle<engine::GameObject>;

// Shown or hidden as a whole; an unset panel reads as hidden and ignores both.
bool isShown(const Panel& panel);
void setShown(const Panel& panel, bool on);
// Writes a text when the scene set one.
void setText(const Ref<engine::ui::Text>& text, const std::string& value);

}  // namespace game
