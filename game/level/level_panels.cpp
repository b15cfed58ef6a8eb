/*
 * Tests each handle before using it, so callers can pass unset panels and texts without checking
 * them first.
 */
#include "game/level/level_panels.h"

#include "engine/ui/text.h"

namespace game {

bool isShown(const Panel& panel) { return panel && panel->activeSelf(); }

void setShown(const Panel& panel, bool on) {
    if (panel) panel->setActive(on);
}

void setText(const Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->setText(value);
}

}  // namespace game
