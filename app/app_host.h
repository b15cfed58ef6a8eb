#pragma once
// The script host and state-dump source of a run: answers the script runner over the
// engine, the scripted input, the platform and whatever the presentation provides.
#include "app/wiring.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform.h"
#include "engine/platform/pref_store.h"
#include "engine/runner/script_host.h"
#include "engine/runner/state_dump.h"

namespace app {

class AppHost : public engine::ScriptHost {
public:
    AppHost(engine::Engine& engine, engine::ScriptedInput* input, engine::Platform& platform,
            engine::PrefStore& prefs, Presentation presentation);

    void pointer(engine::PointerAction action, engine::Vec2 at) override;
    void touch(engine::PointerAction action, engine::Vec2 at) override;
    std::optional<engine::Vec2> objectPosition(const std::string& name) override;
    engine::ScreenPoint worldToScreen(engine::Vec2 world) override;
    engine::ScreenPoint shownButtonCentre(const std::string& objectName) override;
    ScreenRect shownButtonRect(const std::string& objectName);
    std::string screenshot(const std::filesystem::path& file) override;
    void setOnline(bool online) override;
    void goToBackground() override;
    void comeBack() override;
    std::string pressBack() override;

    engine::StateDumpParts stateParts();
    // A store of the host's own behind the state files (the browser's storage): the dump's
    // "unsaved" is true while it says so too.
    void setStorageBehind(std::function<bool()> behind) { storageBehind_ = std::move(behind); }

private:
    engine::Engine& engine_;
    engine::ScriptedInput* input_;
    engine::Platform& platform_;
    engine::PrefStore& prefs_;
    Presentation presentation_;
    std::function<bool()> storageBehind_;
};

}  // namespace app
