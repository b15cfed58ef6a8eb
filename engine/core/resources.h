#pragma once
// Named resources: object templates registered by name at start-up and loaded by name
// at run time ("follow", "Cracke/B3C", balloon bursts). Load gives one or nothing.
#include <map>
#include <string>

#include "engine/core/scene.h"

namespace engine {

class Resources {
public:
    void add(ObjectTemplate prototype);
    const ObjectTemplate* find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    // The running engine's resources.
    static const ObjectTemplate* Load(const std::string& name);

private:
    std::map<std::string, ObjectTemplate> byName_;
};

}  // namespace engine
