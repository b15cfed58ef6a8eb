/*
 * Checks how the game finds its content folder and reads from it. A list of candidate folders is
 * built from the binary's folder and the source tree, and the first one holding a levels folder
 * becomes the root. Once set, the root is global state that contentPath and findFont look under,
 * so tests that change it use the fixture that restores it.
 */
#include "engine/platform/content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::writeFile;

// Puts the root back as it was, so no other test reads another folder.
class ContentRoot : public ::testing::Test {
protected:
    void TearDown() override { setContentRoot(saved_); }
    // Initialised when the fixture is built, before the test body can set another root.
    fs::path saved_ = contentRoot();
};

TEST(ContentRootSearch, BesideTheBinaryThenTheInstallThenTheSourceTree) {
    // The installed folder is found from the parent of the binary's folder: /opt/game/bin leads to
    // /opt/game/share/velmora/content.
    EXPECT_EQ(contentRootCandidates("/opt/game/bin", "/src/velmora/content"),
              (std::vector<fs::path>{"/opt/game/bin/content", "/opt/game/share/velmora/content",
                                     "/src/velmora/content"}));
    // A host that cannot say where its binary is, a build without the source fallback.
    EXPECT_EQ(contentRootCandidates("", "/src/velmora/content"), (std::vector<fs::path>{"/src/velmora/content"}));
    EXPECT_EQ(contentRootCandidates("/opt/game/bin", ""),
              (std::vector<fs::path>{"/opt/game/bin/content", "/opt/game/share/velmora/content"}));
}

TEST(ContentRootSearch, TheFirstFolderWithLevelsWins) {
    TempFolder dir;
    const fs::path bin = dir.path() / "bin", installed = dir.path() / "share" / "velmora" / "content",
                   source = dir.path() / "src" / "content";
    fs::create_directories(bin / "content");  // beside the binary, but no levels in it
    fs::create_directories(installed / "levels");
    fs::create_directories(source / "levels");
    // The source tree has levels too, but it comes later in the list, so the installed folder
    // wins.
    EXPECT_EQ(findContentRoot(contentRootCandidates(bin, source)), installed);
    fs::create_directories(bin / "content" / "levels");
    EXPECT_EQ(findContentRoot(contentRootCandidates(bin, source)), bin / "content");
    // The first folder does not exist. The second does, but its levels lie one step deeper, under
    // content, which does not count.
    EXPECT_EQ(findContentRoot({dir.path() / "nothing", dir.path() / "bin"}), std::nullopt);
}

TEST(ContentRootSearch, TheBinaryFolderIsWhereTheTestRuns) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    ASSERT_FALSE(ec) << ec.message();
    // Joining "" adds a trailing separator. Paths compare element by element, so the folder
    // without it would not be equal.
    EXPECT_EQ(binaryFolder(), self.parent_path() / "");
}

TEST_F(ContentRoot, ASetRootIsWhereEveryReadGoes) {
    TempFolder dir;
    setContentRoot(dir.path());
    writeFile(dir.path() / "settings.json", "{\"a\": 1}");
    EXPECT_EQ(contentPath("settings.json"), dir.path() / "settings.json");

    FileReadResult read = readContentFile(contentPath("settings.json"));
    EXPECT_EQ(read.status, FileReadResult::Status::Ok);
    EXPECT_EQ(read.content, "{\"a\": 1}");
    // A file that is not there has a status of its own, so callers can tell it from an empty one.
    EXPECT_EQ(readContentFile(contentPath("missing.json")).status, FileReadResult::Status::Missing);
}

TEST_F(ContentRoot, TheFontCopyInTheContentComesFirst) {
    TempFolder dir;
    setContentRoot(dir.path());
    // The name belongs to no real font, so nothing installed on the machine can answer for it, and
    // the result is an empty path until the content gets a copy.
    EXPECT_EQ(findFont("NoSuchFont.ttf"), fs::path());
    fs::create_directories(dir.path() / "fonts");
    writeFile(dir.path() / "fonts" / "NoSuchFont.ttf", "glyphs");
    EXPECT_EQ(findFont("NoSuchFont.ttf"), dir.path() / "fonts" / "NoSuchFont.ttf");
    // The system's copy of the game's font, found without a copy in the content.
    EXPECT_EQ(uiFont().filename(), "DejaVuSans-Bold.ttf");
    // The root is still the temporary folder, which has no such file, so this needs the font
    // installed on the machine that runs the tests.
    EXPECT_TRUE(fs::is_regular_file(uiFont())) << uiFont();
}

}  // namespace
}  // namespace engine
