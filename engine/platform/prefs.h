#pragma once
// The preference store plugged into the frame loop, and the static face the game's
// code uses (`Prefs::GetInt("coins", 0)`), which goes to the running engine's store.
// Without a running engine or store, reads give their default and writes are dropped,
// so a component used outside a game never crashes on it.
#include <string>

#include "engine/core/subsystem.h"
#include "engine/platform/pref_store.h"

namespace engine {

class PrefsService : public Subsystem {
public:
    PrefStore& store() { return store_; }
    void endFrame(Engine&) override { store_.endOfFrame(); }
    void sceneUnloaded(Engine&) override { store_.keepRoomForNewKeys(PrefStore::kNewKeysKept); }

private:
    PrefStore store_;
};

class Prefs {
public:
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float def = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool Save();
    // The running engine's store, or none.
    static PrefStore* store();
};

}  // namespace engine
