#include "engine/core/tag.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// Names by id (a deque, so a name already handed out never moves) and ids by name. A
// lock, as tags are made on any thread that builds objects; reading a name takes it too.
struct Names {
    std::mutex lock;
    std::deque<std::string> byId{"Untagged"};
    std::unordered_map<std::string_view, uint32_t> ids{{byId.front(), 0}};
};

Names& names() {
    static Names* table = new Names;  // never destroyed: objects may outlive static teardown
    return *table;
}

}  // namespace

Tag::Tag(std::string_view name) {
    Names& n = names();
    std::lock_guard<std::mutex> hold(n.lock);
    if (auto it = n.ids.find(name); it != n.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<uint32_t>(n.byId.size());
    n.byId.emplace_back(name);
    n.ids.emplace(n.byId.back(), id_);
}

const std::string& Tag::name() const {
    Names& n = names();
    std::lock_guard<std::mutex> hold(n.lock);
    return n.byId[id_];
}

}  // namespace engine
