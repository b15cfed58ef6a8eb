/*
 * Checks that savePng writes a real PNG file, and that on failure it returns false and logs an
 * error naming the path.
 */
#include "engine/render/image_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {

// Looks at error lines only, so a path mentioned at a lower level does not count.
bool logMentions(const std::string& text) {
    for (const LogLine& l : LogBook::lines())
        if (l.level == LogLine::Level::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

TEST(ImageIo, SavesAPngThatStartsWithTheSignature) {
    Painter p(32, 16);
    p.fill(circle({16, 8}, 6), Color{1, 0.5f, 0, 1});
    auto path = std::filesystem::temp_directory_path() / "velmora_image_io_test.png";
    ASSERT_TRUE(savePng(p.image(), path.string()));
    std::ifstream in(path, std::ios::binary);
    // Zeroed, so a file that is too short fails the comparison below.
    char sig[8] = {};
    in.read(sig, 8);
    // The PNG signature has the letters at bytes 1 to 3, after a non-text byte.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::filesystem::remove(path);
}

TEST(ImageIo, RefusesEmptyImagesAndBadPathsWithALogLine) {
    LogBook::setEcho(false);
    // Lines left by earlier tests must not satisfy the checks.
    LogBook::clear();
    EXPECT_FALSE(savePng(Image{}, "/tmp/never_written.png"));
    EXPECT_TRUE(logMentions("/tmp/never_written.png"));
    // A valid 2x2 image, 4 bytes a pixel, so only the path can cause the failure.
    Image tiny{2, 2, std::vector<uint8_t>(16, 255)};
    EXPECT_FALSE(savePng(tiny, "/no/such/folder/x.png"));
    EXPECT_TRUE(logMentions("/no/such/folder/x.png"));
}

}  // namespace
}  // namespace engine
