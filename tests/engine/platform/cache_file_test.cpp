/*
 * Tests cache files from writing to removal, and the rules for the folder they live in. The two
 * helpers share one sample: write() stores its three buffers and readBack() compares a file with
 * the same sample, giving an empty string on an exact match or else a reason to search for. The
 * refusal tests damage copies of an intact file or change its owner, mode or kind, then look for
 * part of the expected reason. Two tests choose their expectations by whether they run as root,
 * since handing a file or folder to another user needs that right.
 */
#include "engine/platform/cache_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/cache_folder.h"
#include "temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;

constexpr std::string_view kKey = "code 1";
// The sizes named here must stay those of sampleData(). To readBack() this is plain text that has
// to come back unchanged; the sizes are not parsed from it.
constexpr std::string_view kIndex = "three buffers: 5, 0, 70";

// Buffers of sizes that cross the checksum's blocks and hold every byte value.
std::vector<std::vector<uint8_t>> sampleData() {
    // The empty middle buffer checks that a chunk of no bytes keeps its place in the count and the
    // order.
    std::vector<std::vector<uint8_t>> data = {std::vector<uint8_t>(5), {}, std::vector<uint8_t>(70)};
    // Steps of 37 wrap modulo 256: 44, 81, 118, 155, 192 fill the first buffer and 229, 10, 47
    // begin the third. As 37 is odd, no value repeats within the 75 bytes, so a byte read from the
    // wrong offset shows up.
    uint8_t next = 7;
    for (auto& d : data)
        for (uint8_t& b : d) b = next += 37;
    return data;
}

std::string write(const fs::path& file, std::string_view key = kKey) {
    std::vector<std::vector<uint8_t>> data = sampleData();
    // The spans only point into `data`, which therefore has to live until writeCacheFile returns.
    std::vector<std::span<const uint8_t>> chunks(data.begin(), data.end());
    return writeCacheFile(file, key, kIndex, chunks);
}

// Reads FILE as the sample's three buffers; the problem, empty when it read back exactly.
std::string readBack(const fs::path& file, std::string_view key = kKey) {
    CacheFileReader reader;
    if (!reader.open(file, key)) return reader.problem();
    if (reader.index() != kIndex) return "index " + reader.index();
    // A span cannot grow its buffer, so each one is sized before the read: 5, 0 and 70 bytes, as
    // written.
    std::vector<std::vector<uint8_t>> into = {std::vector<uint8_t>(5), {}, std::vector<uint8_t>(70)};
    std::vector<std::span<uint8_t>> spans(into.begin(), into.end());
    if (!reader.readAll(spans)) return reader.problem();
    return into == sampleData() ? "" : "other bytes";
}

TEST(CacheFile, WhatIsWrittenReadsBackIntoTheCallersBuffers) {
    TempFolder dir;
    const fs::path file = dir.path() / "sub" / "a.cache";  // a missing folder is made
    ASSERT_EQ(write(file), "");
    EXPECT_EQ(readBack(file), "");
    // A chunk on its own, as a sprite reads its pixels when first drawn.
    CacheFileReader reader;
    ASSERT_TRUE(reader.open(file, kKey));
    EXPECT_EQ(reader.dataBytes(), 75u);
    // Stops the test here if the count is wrong, because the reads below rely on chunk 2 being the
    // last.
    ASSERT_EQ(reader.chunks(), 3u);
    std::vector<uint8_t> third(70);
    ASSERT_TRUE(reader.readChunk(2, third)) << reader.problem();
    EXPECT_EQ(third, sampleData()[2]);
    // One byte short of chunk 2: the size must match exactly, and the reason names both numbers.
    std::vector<uint8_t> wrongSize(69);
    std::string problem;
    EXPECT_FALSE(reader.readChunk(2, wrongSize, &problem));
    EXPECT_NE(problem.find("holds 70 bytes, not 69"), std::string::npos) << problem;
    // The buffer has a valid size, so it is the index that is refused: three chunks are numbered 0
    // to 2.
    EXPECT_FALSE(reader.readChunk(3, third, &problem));
}

// Every way a file can be wrong is refused with its reason, and nothing it says is used.
TEST(CacheFile, MissingStaleOrBrokenFilesAreRefused) {
    TempFolder dir;
    const fs::path good = dir.path() / "good.cache";
    ASSERT_EQ(write(good), "");
    const std::string bytes = readFile(good);
    // Offsets are counted back from the end, where the 75 data bytes come last and a table of 16
    // bytes per chunk comes before them. They thus hold whatever the lengths of key and index.
    const size_t dataStart = bytes.size() - 75, tableStart = dataStart - 3 * 16;
    // Each variant starts from the intact bytes, so a case shows the effect of its one change
    // alone. Names must differ, or a later variant would overwrite an earlier one before the loop
    // reads it.
    auto variant = [&](const std::string& name, const std::function<void(std::string&)>& change) {
        std::string b = bytes;
        change(b);
        writeFile(dir.path() / name, b);
        return dir.path() / name;
    };
    // XOR with a nonzero mask changes the byte whatever it held, so no case can leave the file
    // intact by chance. `at` is captured by value because the returned lambda outlives this call.
    auto flip = [](size_t at) { return [at](std::string& b) { b[at] = static_cast<char>(b[at] ^ 0x10); }; };
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink(good, dir.path() / "link");
    const fs::path shared = variant("shared", [](std::string&) {});
    // Set with chmod after the file exists, since the umask does not apply to chmod.
    ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
    const fs::path others = variant("others", [](std::string&) {});
    // Only root can give a file away; as anyone else the case reads as another key's.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string name;
        fs::path file;
        std::string problem;  // a part of the reason given
        std::string_view key = kKey;
    };
    // Fields of 8 bytes follow the 8 bytes of magic, so 8 + 4 * 8 = 40 is the data length, 32 the
    // chunk count and 48 the header checksum; the key starts at 56. A flipped low bit leaves a
    // believable length that disagrees with the file, while 0x7f in a high byte gives one that is
    // refused as impossible. Data offset 40 lies in chunk 2, which begins at offset 5 after the 5
    // and 0 bytes of the others.
    const std::vector<Case> cases = {
        {"missing", dir.path() / "none.cache", "no such file"},
        {"another key", good, "stale", "code 2"},
        {"empty", variant("empty", [](std::string& b) { b.clear(); }), "shorter than its header"},
        {"truncated", variant("cut", [](std::string& b) { b.pop_back(); }), "truncated"},
        {"grown", variant("grown", [](std::string& b) { b += 'x'; }), "truncated or damaged"},
        {"bad magic", variant("magic", flip(0)), "bad header"},
        {"other format", variant("format", flip(8)), "format"},
        {"data length changed", variant("length", flip(8 + 4 * 8)), "truncated or damaged"},
        {"impossible length", variant("huge", [](std::string& b) { b[8 + 4 * 8 + 7] = 0x7f; }), "impossible"},
        {"too many chunks", variant("chunks", [](std::string& b) { b[8 + 3 * 8 + 6] = 0x7f; }), "impossible"},
        {"header checksum changed", variant("hsum", flip(8 + 5 * 8)), "bad checksum of header"},
        {"key byte changed", variant("key", flip(56)), "bad checksum of header"},
        {"index byte changed", variant("index", flip(tableStart - 2)), "bad checksum of header, index or table"},
        {"table byte changed", variant("table", flip(tableStart + 9)), "bad checksum of header, index or table"},
        {"data byte changed", variant("data", flip(dataStart + 40)), "chunk 2 has a bad checksum"},
        {"last data byte changed", variant("last", flip(bytes.size() - 1)), "chunk 2 has a bad checksum"},
        {"a folder", dir.path() / "folder", "not a regular file"},
        {"a link", dir.path() / "link", "cannot be opened"},
        {"a FIFO", dir.path() / "fifo", "not a regular file"},
        {"writable by others", shared, "writable by other users"},
        {"another user's", others, root ? "owned by another user" : "stale", root ? kKey : "code 2"},
    };
    for (const Case& c : cases) {
        const std::string problem = readBack(c.file, c.key);
        // An empty expected text would be found in any string, so every case above needs a real
        // one.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
    CacheFileReader reader;
    EXPECT_FALSE(reader.open(dir.path() / "none.cache", kKey));
    // missing() lets a caller tell a file that is not there from one that was refused.
    EXPECT_TRUE(reader.missing());
}

TEST(CacheFile, BuffersThatDoNotMatchTheChunksAreRefused) {
    TempFolder dir;
    ASSERT_EQ(write(dir.path() / "a.cache"), "");
    CacheFileReader reader;
    ASSERT_TRUE(reader.open(dir.path() / "a.cache", kKey));
    // The total of 75 bytes is right, yet one buffer for three chunks is refused: the count must
    // match too.
    std::vector<uint8_t> whole(75);
    std::vector<std::span<uint8_t>> one = {whole};
    EXPECT_FALSE(reader.readAll(one));
    EXPECT_NE(reader.problem().find("holds 3 chunks, not 1"), std::string::npos) << reader.problem();
}

TEST(CacheFile, NamesFollowTheKeyAndOnlyTheLastUsedAreKept) {
    TempFolder dir;
    const fs::path a = cacheFilePath(dir.path(), "art", "one"), b = cacheFilePath(dir.path(), "art", "two");
    EXPECT_NE(a, b);
    // The same kind and key must give the same path again, or a written file would not be found
    // later.
    EXPECT_EQ(a, cacheFilePath(dir.path(), "art", "one"));
    EXPECT_TRUE(a.filename().string().starts_with("art-")) << a;
    EXPECT_EQ(a.extension(), ".cache");
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 4; ++i) {
        const fs::path f = cacheFilePath(dir.path(), "art", "key " + std::to_string(i));
        writeFile(f, "x");
        // Set after the write, which would otherwise reset the time. Keys 0 to 3 become 10, 9, 8
        // and 7 hours old, so keeping two leaves keys 2 and 3.
        fs::last_write_time(f, now - std::chrono::hours(10 - i));
    }
    const fs::path sound = cacheFilePath(dir.path(), "sound", "key 0");
    writeFile(sound, "x");
    // Older than every "art" file, so it would be the first to go if kinds were counted together.
    fs::last_write_time(sound, now - std::chrono::hours(20));
    // Temp files of writers: one killed long ago, one perhaps still writing.
    const fs::path killed = a.string() + ".tmp-12-34", writing = b.string() + ".tmp-56-78";
    writeFile(killed, "x");
    fs::last_write_time(killed, now - std::chrono::hours(2));
    writeFile(writing, "x");
    // Proof notes go with their files.
    const fs::path keptNote = cacheFilePath(dir.path(), "art", "key 3").string() + ".proof",
                   goneNote = cacheFilePath(dir.path(), "art", "key 0").string() + ".proof";
    writeFile(keptNote, "x");
    writeFile(goneNote, "x");
    removeOldCacheFiles(dir.path(), "art", 2);
    removeOldCacheFiles(dir.path(), "art", 2);  // the notes of files removed go next time
    EXPECT_TRUE(fs::exists(keptNote));
    EXPECT_FALSE(fs::exists(goneNote));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fs::exists(cacheFilePath(dir.path(), "art", "key " + std::to_string(i))), i >= 2) << i;
    EXPECT_TRUE(fs::exists(sound));  // another kind is left alone
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(writing));
}

// The cache folder is made when missing, for this user alone, and refused, by name, when
// someone else could have put files in it: a link, another user's folder, one others may
// write; and when it cannot be made or is no folder.
TEST(CacheFolder, OnlyAFolderOfThisUsersOwnIsUsed) {
    TempFolder dir;
    const fs::path made = dir.path() / "new" / "velmora";
    EXPECT_EQ(cacheFolderProblem(made), "");
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    // Only the permission bits are compared; st_mode also holds the file type.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(cacheFolderProblem(made.string() + "/"), "") << "the same folder";
    fs::create_symlink(made, dir.path() / "link");
    // Created first and opened up with chmod afterwards, since a umask could strip the write bits
    // at creation.
    for (const char* name : {"open", "group"}) fs::create_directory(dir.path() / name);
    ASSERT_EQ(::chmod((dir.path() / "open").c_str(), 0777), 0);
    ASSERT_EQ(::chmod((dir.path() / "group").c_str(), 0770), 0);
    writeFile(dir.path() / "file", "x");
    const bool root = ::geteuid() == 0;
    fs::create_directory(dir.path() / "theirs");
    if (root) {
        ASSERT_EQ(::chown((dir.path() / "theirs").c_str(), 65534, 65534), 0);
    }
    struct Case {
        fs::path folder;
        std::string problem;
    };
    // The link is tried with a trailing slash as well, because path lookup then follows it to its
    // target, which on its own would be accepted. "file/cache" fails because its parent is a
    // regular file. Without root, "theirs" still belongs to this user and is accepted.
    const Case cases[] = {
        {dir.path() / "link", "is a link"},
        {dir.path() / "link/", "is a link"},
        {dir.path() / "open", "other users may write in it"},
        {dir.path() / "group", "other users may write in it"},
        {dir.path() / "file", "is not a folder"},
        {dir.path() / "file" / "cache", "cannot be made"},
        {dir.path() / "theirs", root ? "belongs to another user" : ""},
    };
    for (const Case& c : cases) {
        const std::string problem = cacheFolderProblem(c.folder);
        // Accepted folders are compared exactly, as a search for an empty text would pass on any
        // problem.
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "") << c.folder;
            continue;
        }
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.folder << ": " << problem;
        EXPECT_TRUE(problem.starts_with("cache folder " + dir.path().string())) << "names the folder: " << problem;
    }
}

// The per-user folder follows the environment; a relative XDG_CACHE_HOME is ignored.
TEST(CacheFolder, PerUserFolderComesFromTheEnvironment) {
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, since the pointers from getenv may not survive the setenv calls below.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_CACHE_HOME", "/caches", 1);
    EXPECT_EQ(userCacheFolder(), fs::path("/caches/velmora"));
    setenv("XDG_CACHE_HOME", "relative", 1);
    EXPECT_EQ(userCacheFolder(), fs::path("/home/player/.cache/velmora"));
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(userCacheFolder(), fs::path("/home/player/.cache/velmora"));
    unsetenv("HOME");
    // With neither variable set there is no base to build on, and the result is an empty path.
    EXPECT_EQ(userCacheFolder(), fs::path());
    // Both variables are unset by now, so one that was absent at the start stays absent. The
    // checks above are EXPECTs, which do not return early, so a failure still reaches this
    // restore.
    if (oldXdg) setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    EXPECT_TRUE(cacheFolder().empty());  // no cache unless the app's entry sets one
}

}  // namespace
}  // namespace engine
