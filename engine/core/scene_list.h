#pragma once
// The game's scenes by build index, each with a name and the code that builds it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Scene;

struct SceneEntry {
    std::string name;
    std::function<void(Scene&)> build;
};

class SceneList {
public:
    int add(std::string name, std::function<void(Scene&)> build);
    // Replaces (or grows the list up to) a given build index.
    void set(int buildIndex, std::string name, std::function<void(Scene&)> build);
    const SceneEntry* at(int buildIndex) const;
    std::optional<int> indexOf(const std::string& name) const;
    int size() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<SceneEntry> entries_;
};

// A background load. Progress climbs over a few frames and holds at 0.9 while
// activation is held back; once released the new scene replaces the old one at the
// end of that frame and the load reports done.
struct AsyncLoad {
    int buildIndex = -1;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

}  // namespace engine
