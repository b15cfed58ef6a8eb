#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;

// Broken files kept one after the other, within a second or not, each keep their own
// name and content: no earlier one is replaced.
TEST(KeepBrokenFileAside, EveryKeptFileGetsANameOfItsOwn) {
    TempFolder dir;
    const fs::path file = dir.path() / "state.json";
    std::set<std::string> names;
    for (const char* content : {"{bad", "{worse", "{worst"}) {
        writeFile(file, content);
        const std::string said = keepBrokenFileAside(file);
        ASSERT_EQ(said.rfind("kept it as state.json.broken-", 0), 0u) << said;
        const std::string name = said.substr(std::string("kept it as ").size());
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(readFile(dir.path() / name), content);
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

TEST(KeepBrokenFileAside, AFileThatCannotBeMovedIsSaidSo) {
    TempFolder dir;
    const std::string said = keepBrokenFileAside(dir.path() / "gone.json");
    EXPECT_EQ(said.rfind("could not keep it aside (", 0), 0u) << said;
    EXPECT_EQ(said.back(), ')');
}

}  // namespace
}  // namespace engine
