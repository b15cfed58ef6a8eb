#pragma once
// A component that writes every hook it receives into a shared journal, so a test
// can read back the exact order in which the engine called them.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace enginetest {

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    int indexOf(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
};

class Recorder : public engine::Component {
public:
    Recorder(Journal& j, std::string id) : j_(j), id_(std::move(id)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void onDestroy() override { note("destroy"); }

    Journal& journal() { return j_; }
    void note(const std::string& what) {
        j_.add(id_ + ":" + what + "@" + std::to_string(engine::GameTime().frameCount));
    }

private:
    Journal& j_;
    std::string id_;
};

}  // namespace enginetest
