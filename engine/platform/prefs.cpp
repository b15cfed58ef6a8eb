/*
 * Sends each static preference call on to the store held by the running engine's PrefsService.
 * Every accessor looks the store up again through store() and keeps no pointer between calls, so a
 * change of engine is picked up at once.
 */
#include "engine/platform/prefs.h"

#include "engine/core/engine.h"

namespace engine {

PrefStore* Prefs::store() {
    Engine* e = Engine::currentOrNull();
    PrefsService* service = e ? e->subsystem<PrefsService>() : nullptr;
    return service ? &service->store() : nullptr;
}

int Prefs::GetInt(const std::string& key, int def) {
    PrefStore* s = store();
    return s ? s->getInt(key, def) : def;
}

void Prefs::SetInt(const std::string& key, int value) {
    if (PrefStore* s = store()) s->setInt(key, value);
}

float Prefs::GetFloat(const std::string& key, float def) {
    PrefStore* s = store();
    return s ? s->getFloat(key, def) : def;
}

void Prefs::SetFloat(const std::string& key, float value) {
    if (PrefStore* s = store()) s->setFloat(key, value);
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    PrefStore* s = store();
    return s ? s->getString(key, def) : def;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    if (PrefStore* s = store()) s->setString(key, value);
}

bool Prefs::Save() {
    PrefStore* s = store();
    // False without a store as well as after a failed write; flush() blocks until the write is
    // done.
    return s && s->flush();
}

}  // namespace engine
