/*
 * Stores object templates by name and finds them directly or through the current engine.
 */
#include "engine/core/resources.h"

#include "engine/core/engine.h"

namespace engine {

void Resources::add(ObjectTemplate prototype) {
    // Copied out before prototype is moved from; a repeated name replaces the earlier template.
    std::string name = prototype.name;
    byName_[name] = std::move(prototype);
}

const ObjectTemplate* Resources::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const ObjectTemplate* Resources::Load(const std::string& name) {
    Engine* e = Engine::currentOrNull();
    return e ? e->resources().find(name) : nullptr;
}

}  // namespace engine
