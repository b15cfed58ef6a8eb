#include "engine/core/node_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace {

using Map = std::unordered_map<std::string, int>;

TEST(NodePool, EntriesComeAndGoInTheSameKeptNodes) {
    Map map;
    engine::NodePool<Map> pool;
    pool.fill(map, 2, [](size_t i) { return "placeholder " + std::to_string(i); });
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(pool.kept(), 2u);

    auto a = pool.insert(map, std::string("a"), 1);
    pool.insert(map, std::string("b"), 2);
    const int* aValue = &a->second;
    EXPECT_EQ(pool.kept(), 0u);
    EXPECT_EQ(map, (Map{{"a", 1}, {"b", 2}}));

    // An entry removed gives its node back; the next entry lives in that very node.
    pool.erase(map, map.find("a"));
    EXPECT_EQ(pool.kept(), 1u);
    auto c = pool.insert(map, std::string("c"), 3);
    EXPECT_EQ(&c->second, aValue);
    EXPECT_EQ(map, (Map{{"b", 2}, {"c", 3}}));

    // Beyond the nodes it was filled with, inserts allocate and erases free as usual.
    pool.insert(map, std::string("d"), 4);
    EXPECT_EQ(map.size(), 3u);
    for (auto it = map.begin(); it != map.end();) it = pool.erase(map, it);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(pool.kept(), 2u);
}

}  // namespace
