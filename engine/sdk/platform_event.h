#pragma once
// An event of a platform service (ad loaded, user signed in): handlers run in the order
// they subscribed, on the main thread, when the service delivers the event at its point of
// the frame. A handler may subscribe or unsubscribe others (itself included) while the
// event is being raised: one added then first runs on the next raise, one removed then
// does not run any more.
#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class PlatformEvent {
public:
    using Handler = std::function<void(Args...)>;

    // The id is never 0, so 0 can stand for "not subscribed".
    int subscribe(Handler handler) {
        entries_.push_back({nextId_, std::make_shared<Handler>(std::move(handler))});
        return nextId_++;
    }
    // Unknown or already removed ids are ignored.
    void unsubscribe(int id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }

    void raise(Args... args) {
        // The handlers there at the raise: on the stack for up to kInline of them, so a
        // raise allocates nothing.
        if (entries_.size() <= kInline) {
            std::array<Entry, kInline> snapshot;
            const size_t n = entries_.size();
            std::copy(entries_.begin(), entries_.end(), snapshot.begin());
            for (size_t i = 0; i < n; ++i)
                if (subscribed(snapshot[i].id)) (*snapshot[i].handler)(args...);
            return;
        }
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot)
            if (subscribed(e.id)) (*e.handler)(args...);
    }

    int handlerCount() const { return static_cast<int>(entries_.size()); }

private:
    static constexpr size_t kInline = 8;
    struct Entry {
        int id = 0;
        std::shared_ptr<Handler> handler;  // shared so a handler outlives its own removal
    };
    bool subscribed(int id) const {
        for (const Entry& e : entries_)
            if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine
