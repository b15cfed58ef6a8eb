/*
 * Answers a script's requests by forwarding them to the scripted input, the platform or a function
 * of the presentation, and gathers the parts of a state dump. The scripted input and the
 * presentation's functions may be absent, so they are tested before use: a request then does
 * nothing or returns an error text, and a dump part keeps its default. The engine, platform and
 * preference store are held by reference and must outlive the host.
 */
#include "app/app_host.h"

#include "engine/sdk/game_services.h"

namespace app {

using engine::PointerAction;
using engine::ScreenPoint;
using engine::Vec2;

AppHost::AppHost(engine::Engine& engine, engine::ScriptedInput* input, engine::Platform& platform,
                 engine::PrefStore& prefs, Presentation presentation)
    : engine_(engine), input_(input), platform_(platform), prefs_(prefs), presentation_(std::move(presentation)) {}

void AppHost::pointer(PointerAction action, Vec2 at) {
    // A run without a script has no scripted input: the call is dropped silently, while
    // pressBack() reports the same case as an error.
    if (!input_) return;
    switch (action) {
        case PointerAction::Down: input_->pointerDown(at); break;
        case PointerAction::Move: input_->pointerMove(at); break;
        case PointerAction::Up: input_->pointerUp(at); break;
    }
}

void AppHost::touch(PointerAction action, Vec2 at) {
    if (!input_) return;
    switch (action) {
        case PointerAction::Down: input_->touchDown(at); break;
        case PointerAction::Move: input_->touchMove(at); break;
        case PointerAction::Up: input_->touchUp(at); break;
    }
}

std::optional<Vec2> AppHost::objectPosition(const std::string& name) {
    // Looked up by name on every call, so no object pointer is kept that a scene change could
    // leave dangling.
    engine::GameObject* o = engine_.scene().find(name);
    if (!o) return std::nullopt;
    return o->transform().position().xy();
}

ScreenPoint AppHost::worldToScreen(Vec2 world) {
    if (!presentation_.worldToScreen) return {std::nullopt, "no main camera: this build has no renderer"};
    return presentation_.worldToScreen(world);
}

ScreenPoint AppHost::shownButtonCentre(const std::string& objectName) {
    // A rect at x 100 with width 40 gives a centre x of 120; with no rect, the error text is
    // passed on unchanged.
    ScreenRect shown = shownButtonRect(objectName);
    if (!shown.rect) return {std::nullopt, shown.error};
    return {engine::Vec2{shown.rect->x + shown.rect->w / 2, shown.rect->y + shown.rect->h / 2}, {}};
}

ScreenRect AppHost::shownButtonRect(const std::string& objectName) {
    if (!presentation_.shownButtonRect) return {std::nullopt, "no buttons: this build has no UI"};
    return presentation_.shownButtonRect(objectName);
}

std::string AppHost::screenshot(const std::filesystem::path& file) {
    // An empty string means success, so a missing renderer has to answer with a text.
    if (!presentation_.screenshot) return "this build has no renderer";
    return presentation_.screenshot(file);
}

void AppHost::setOnline(bool online) {
    platform_.setReachability(online ? engine::NetworkReachability::ViaLocalAreaNetwork
                                     : engine::NetworkReachability::NotReachable);
}

void AppHost::goToBackground() { platform_.simulateGoingToBackground(); }
void AppHost::comeBack() { platform_.simulateComingBack(); }

std::string AppHost::pressBack() {
    if (!input_) return "no scripted input in this run";
    input_->pressBack();
    return {};
}

engine::StateDumpParts AppHost::stateParts() {
    engine::StateDumpParts parts;
    for (const auto& [key, value] : prefs_.dump()) parts.prefs[key] = engine::plainPrefValue(value);
    if (presentation_.shownObjects) parts.shown = presentation_.shownObjects();
    if (presentation_.texts) parts.texts = presentation_.texts();
    parts.counters = gameCounters(engine_);
    parts.bottles = gameBottles(engine_);
    const engine::GameServices* services = engine_.subsystem<engine::GameServices>();
    // One source reporting unsaved data is enough; absent services or an unset storageBehind_ add
    // nothing.
    parts.unsaved = prefs_.unsaved() || (services && services->saveFailing()) || (storageBehind_ && storageBehind_());
    return parts;
}

}  // namespace app
