/*
 * Round-trips generated pixels through savePng and a separate PNG reader, then checks the cases
 * that must be refused. Failures are judged twice, by the return value and by the error line left
 * in LogBook, which is shared state and so is cleared before the refusals run.
 */
#include "engine/render/image_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "png_read.h"

namespace engine {
namespace {

// Matches a substring of error-level lines only, over everything logged since the last clear.
bool logMentions(const std::string& text) {
    for (const LogLine& l : LogBook::lines())
        if (l.level == LogLine::Level::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

// Every byte of every pixel differs from its neighbours' (alpha included), in sizes whose
// rows are not a multiple of any block, so a writer that drops, swaps or filters wrongly
// shows in libpng's reading.
TEST(ImageIo, WhatItWritesReadsBackExactly) {
    for (auto [w, h] : {std::pair{1, 1}, {3, 7}, {97, 41}, {640, 2}}) {
        Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
        // Keeps bits 13 to 20 of the product, so the 1x1 image holds the bytes 0, 187, 119, 51.
        for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
        auto path = std::filesystem::temp_directory_path() /
                    ("velmora_image_io_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        ASSERT_TRUE(savePng(img, path.string()));
        test::PngRead back = test::readPng(path.string());
        ASSERT_TRUE(back.error.empty()) << w << "x" << h << ": " << back.error;
        EXPECT_EQ(back.image.w, w);
        EXPECT_EQ(back.image.h, h);
        EXPECT_EQ(back.image.rgba, img.rgba) << w << "x" << h;
        std::filesystem::remove(path);
    }
    Painter p(32, 16);
    p.fill(circle({16, 8}, 6), Color{1, 0.5f, 0, 1});
    std::vector<unsigned char> png = encodePng(p.image());
    ASSERT_GT(png.size(), 8u);
    // Skips byte 0, since a PNG signature starts with the non-ASCII byte 0x89.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(encodePng(p.image()), png) << "the same image gives the same file";
}

TEST(ImageIo, RefusesEmptyImagesAndBadPathsWithALogLine) {
    LogBook::setEcho(false);
    LogBook::clear();
    EXPECT_FALSE(savePng(Image{}, "/tmp/never_written.png"));
    EXPECT_TRUE(logMentions("/tmp/never_written.png"));
    // 2 x 2 x 4 is 16 bytes, so this image is valid and only the path can fail.
    Image tiny{2, 2, std::vector<uint8_t>(16, 255)};
    EXPECT_FALSE(savePng(tiny, "/no/such/folder/x.png"));
    EXPECT_TRUE(logMentions("/no/such/folder/x.png: cannot open for writing: No such file or directory"));
    // 4x4 needs 64 bytes but gets 16.
    Image mismatched{4, 4, std::vector<uint8_t>(16, 255)};
    EXPECT_FALSE(savePng(mismatched, "/tmp/never_written_either.png"));
    EXPECT_TRUE(logMentions("/tmp/never_written_either.png: image is empty or its pixel buffer does not match 4x4"));
    // The size check has to come before the file is opened, or an empty file would remain.
    EXPECT_FALSE(std::filesystem::exists("/tmp/never_written_either.png"));
    EXPECT_TRUE(encodePng(mismatched).empty());
}

}  // namespace
}  // namespace engine
