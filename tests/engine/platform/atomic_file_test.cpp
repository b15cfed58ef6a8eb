#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;

// Only regular files are read, and never more than the cap: a FIFO with no writer, a
// device that never ends or a folder is refused at once (a blocked open would hang this
// test until CTest's timeout).
TEST(ReadWholeFile, ReadsRegularFilesUpToTheCapAndRefusesEverythingElse) {
    TempFolder dir;
    writeFile(dir.path() / "ten", "0123456789");
    fs::create_symlink(dir.path() / "ten", dir.path() / "link");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    using S = FileReadResult::Status;
    struct Case {
        std::string name;
        fs::path path;
        std::size_t cap;
        S status;
        std::string error;  // its end
    };
    const std::vector<Case> cases = {
        {"exactly the cap", dir.path() / "ten", 10, S::Ok, ""},
        {"through a link", dir.path() / "link", 10, S::Ok, ""},
        {"one byte over the cap", dir.path() / "ten", 9, S::TooLarge, "ten: larger than 9 bytes"},
        {"missing", dir.path() / "none", 10, S::Missing, ""},
        {"a FIFO without a writer", dir.path() / "fifo", 10, S::Failed, "fifo: not a regular file"},
        {"a folder", dir.path() / "folder", 10, S::Failed, "folder: not a regular file"},
        {"a link to an endless device", dir.path() / "zero", 10, S::Failed, "zero: not a regular file"},
        {"a terminal-like device", "/dev/null", 10, S::Failed, "/dev/null: not a regular file"},
    };
    for (const Case& c : cases) {
        FileReadResult r = readWholeFile(c.path, c.cap);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.content, c.status == S::Ok ? "0123456789" : "") << c.name;
        EXPECT_TRUE(r.error.ends_with(c.error)) << c.name << ": " << r.error;
    }
}

// Links and files planted where a temp file was once made (PATH.tmp) or could be made
// are neither followed nor truncated: the write goes to a fresh name and then over PATH.
TEST(ReplaceFileAtomically, ATempFileIsNeverAPlantedLinkOrFile) {
    TempFolder dir;
    const fs::path path = dir.path() / "prefs.json";
    writeFile(dir.path() / "victim", "keep me");
    fs::create_symlink(dir.path() / "victim", dir.path() / "prefs.json.tmp");
    fs::create_symlink(dir.path() / "victim", dir.path() / "prefs.json.tmp-0");
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "prefs.json.tmp-dangling");
    for (const std::string content : {"first", "second"}) {
        ASSERT_EQ(replaceFileAtomically(path, content), "");
        EXPECT_EQ(readFile(path), content);
        EXPECT_FALSE(fs::is_symlink(path));
    }
    EXPECT_EQ(readFile(dir.path() / "victim"), "keep me");
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 5u) << "no temp file of its own is left";
}

// What killed writers leave (PATH.tmp-<pid>-...) goes when the owner opens the file
// again, but only where the writer is gone or the file is older than an hour: a second
// game starting on the folder must not take the running one's temp file from under its
// rename. A folder of such a name, other files and what a link points to stay.
TEST(ReplaceFileAtomically, OnlyTheTempFilesOfGoneWritersOrOfLongAgoAreRemoved) {
    TempFolder dir;
    const fs::path path = dir.path() / "prefs.json";
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string me = std::to_string(::getpid()), dead = std::to_string(gone);
    auto age = [&](const fs::path& p) {  // the entry's own time, not a link target's
        const timespec times[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
    };
    struct Case {
        std::string name;
        bool old;
        bool link;
        bool removed;
    };
    const Case cases[] = {
        {"prefs.json.tmp-" + me + "-00ab", false, false, false},      // a running writer's
        {"prefs.json.tmp-" + me + "-00cd", true, false, true},        // running pid, but an hour old
        {"prefs.json.tmp-" + dead + "-00ab", false, false, true},     // its writer is gone
        {"prefs.json.tmp-nopid", false, false, false},                // whose it is cannot be told
        {"prefs.json.tmp-nopid-old", true, false, true},
        {"prefs.json.tmp-" + dead + "-link", false, true, true},      // a link goes, not its target
        {"prefs.json.tmp-link", false, true, false},
        {"prefs.json.tmp-99999999999-00ab", false, false, false},     // no pid that long
    };
    writeFile(dir.path() / "victim", "keep me");
    for (const Case& c : cases) {
        const fs::path p = dir.path() / c.name;
        if (c.link) fs::create_symlink(dir.path() / "victim", p);
        else writeFile(p, "half writ");
        if (c.old) age(p);
    }
    fs::create_directory(dir.path() / ("prefs.json.tmp-" + dead + "-folder"));
    writeFile(dir.path() / ("services.json.tmp-" + dead + "-1"), "another file's");
    writeFile(path, "saved");
    removeLeftoverTempFiles(path);
    for (const Case& c : cases)
        EXPECT_EQ(!fs::exists(fs::symlink_status(dir.path() / c.name)), c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir.path() / ("prefs.json.tmp-" + dead + "-folder")));
    EXPECT_TRUE(fs::exists(dir.path() / ("services.json.tmp-" + dead + "-1")));
    EXPECT_EQ(readFile(dir.path() / "victim"), "keep me");
    EXPECT_EQ(readFile(path), "saved");
}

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
