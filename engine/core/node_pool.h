#pragma once
// Nodes of a node-based map (std::unordered_map, std::map) made ahead and reused: a map
// whose entries come and go in play takes a kept node instead of allocating one, and
// gives the node back when an entry goes. The map itself is an ordinary map; only the
// inserts and erases that should not allocate go through the pool.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

template <class Map>
class NodePool {
  public:
    // Makes `count` nodes through `map` (left as it was): `placeholder(i)` gives node i a
    // key no entry of the map has. A key made with spare capacity (a reserved string)
    // keeps it, so later keys up to that length are written without allocating.
    template <class MakeKey>
    void fill(Map& map, size_t count, MakeKey placeholder) {
        nodes_.reserve(nodes_.size() + count);
        for (size_t i = 0; i < count; ++i)
            nodes_.push_back(map.extract(map.emplace(placeholder(i), typename Map::mapped_type{}).first));
    }

    // Inserts key → value (the key must not be in the map), in a kept node when there is one.
    template <class Key>
    typename Map::iterator insert(Map& map, Key&& key, typename Map::mapped_type value) {
        if (nodes_.empty()) return map.emplace(std::forward<Key>(key), std::move(value)).first;
        typename Map::node_type node = std::move(nodes_.back());
        nodes_.pop_back();
        node.key() = std::forward<Key>(key);
        node.mapped() = std::move(value);
        return map.insert(std::move(node)).position;
    }

    // Removes the entry at `it`, keeping its node while the pool has room for it (as many
    // as it was filled with); returns the entry after it.
    typename Map::iterator erase(Map& map, typename Map::iterator it) {
        if (nodes_.size() == nodes_.capacity()) return map.erase(it);
        const auto next = std::next(it);
        nodes_.push_back(map.extract(it));
        return next;
    }

    size_t kept() const { return nodes_.size(); }

  private:
    std::vector<typename Map::node_type> nodes_;
};

}  // namespace engine
