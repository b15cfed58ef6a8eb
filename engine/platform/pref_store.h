#pragma once
// The preference store: everything the game remembers between runs, as typed int, float
// and string values under exact (case-sensitive) keys. One value per key; writing a key
// with another kind replaces it, and reading it as the wrong kind yields the default.
//
// Changes live in memory and go to DIR/prefs.json at the end of every frame in which
// something changed, or at once on flush(). A write never leaves a half-written file:
// temp file, fsync, rename over prefs.json, fsync the folder. The write runs on a writer
// thread (save_writer.h) unless the store writes synchronously (platforms without
// threads: the mode follows engine::jobMode() when the store is made). A value counts as
// saved when its write is done: flush(), dirty(), unsaved() and the destructor wait for
// the write in progress, so going to the background or quitting loses nothing. A file
// that does not read as preferences is kept aside as prefs.json.broken-<unix time> and
// the game starts from defaults, as is a file larger than kMaxStateFileBytes
// (atomic_file.h).
//
// Many writers, one save: other processes (a second window of the game) may write the
// same folder. Every save takes the folder's lock (DIR/prefs.lock, folder_lock.h), reads
// the newest stored file and applies this run's changes to it with the merge rules
// (setMergeRules: base = what this store last read or wrote, mine = its values, theirs
// = the file now), writes the result and lets go; the store then takes in what others
// changed. So two games never undo each other, and members of a later build (pref_file.h)
// are kept. One save is in flight at a time; the lock is waited for on the writer, at most
// kLockWait (kLockWaitOnTheFrame where the store writes on the frame).
//
// A failed save is retried every retryInterval() until one works, changed or not.
//
// Without open() the store is in memory only (logic tests): nothing touches the disk.
// Not thread-safe: use it from the main thread. A process forked while a write is in
// progress must not use the store.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node_pool.h"

namespace engine {

class SaveWriter;
struct PrefSaveJob;

class PrefStore {
public:
    // Far beyond any real key or text value (a date, "isAvailable"); the file is
    // rewritten whole on every change, so one huge value would make every save slow. A
    // longer one is refused by the setters (logged, the old value stays) and makes a file
    // that holds it broken.
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxStringBytes = 4096;

    // How a save puts this run's changes onto the newest stored state: each argument and
    // the result is a file's "values" object (key -> {"int": 3} ...). Called on the writer
    // thread and on the main thread: it must be a pure function. The game gives its own
    // (game/rules/save_merge.h); the engine's default is latestWins.
    using MergeRules = std::function<nlohmann::json(const nlohmann::json& base, const nlohmann::json& mine,
                                                    const nlohmann::json& theirs)>;
    void setMergeRules(MergeRules rules);
    // Key by key: mine where this side changed it since base, else theirs.
    static nlohmann::json latestWins(const nlohmann::json& base, const nlohmann::json& mine,
                                     const nlohmann::json& theirs);

    static constexpr std::chrono::milliseconds kLockWait{3000};
    static constexpr std::chrono::milliseconds kLockWaitOnTheFrame{100};
    static constexpr std::chrono::milliseconds kRetryInterval{3000};
    std::chrono::milliseconds retryInterval() const { return retryInterval_; }
    void setRetryInterval(std::chrono::milliseconds interval) { retryInterval_ = interval; }

    PrefStore();
    // Writes out unsaved changes, so a clean shutdown loses nothing even without flush().
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Loads DIR/prefs.json, creating DIR if needed; every earlier value is dropped. A broken
    // file is kept aside and still counts as success (the store starts on defaults). Returns
    // false, logged, only when the folder cannot be made or the file cannot be read; the
    // store then stays in memory, so an unreadable file is never overwritten.
    bool open(const std::filesystem::path& dir);
    // SDL's per-user data folder for the game (created by SDL); empty if SDL has none.
    static std::filesystem::path defaultFolder();

    int getInt(const std::string& key, int def = 0) const;
    void setInt(const std::string& key, int value);
    float getFloat(const std::string& key, float def = 0) const;
    void setFloat(const std::string& key, float value);
    std::string getString(const std::string& key, const std::string& def = "") const;
    void setString(const std::string& key, const std::string& value);
    // For tests and tools; the game itself never asks.
    bool hasKey(const std::string& key) const;

    // Room for keys not yet in the store (up to kKeptKeyBytes long), so that writing a new
    // one (a level's first clear) allocates nothing. The store starts with
    // kNewKeysKept; the frame loop tops it up again between scenes.
    static constexpr std::size_t kNewKeysKept = 16;
    static constexpr std::size_t kKeptKeyBytes = 32;
    void keepRoomForNewKeys(std::size_t count);

    // Writes now if anything is unsaved and waits for the write. True when the current
    // values are on disk; false in memory mode or when the write failed (the store stays
    // dirty and retries every retryInterval()).
    bool flush();
    // Called once per frame by the frame loop: takes the results of finished writes and
    // hands a changed store (or a failed one, when its retry is due) to the writer; a flag
    // test when nothing happened.
    void endOfFrame() {
        if (changedSinceAttempt_ || writing_ || failing_) frameWork();
    }
    // Something has changed since the last successful write (waits for the write in
    // progress).
    bool dirty();
    // Changes that are not on disk: the last write failed, or the store has no file to
    // write (memory only) and something has changed (waits for the write in progress).
    bool unsaved();
    // Saves written on the frame, for tests; on by default only where there are no threads.
    bool writesSynchronously() const;
    void setWritesSynchronously(bool on);

    // Every key in key order with its value in file form: {"int": 3}, {"float": 0.5},
    // {"string": "x"}; non-finite floats appear as {"float": "inf"} / "-inf" / "nan".
    std::vector<std::pair<std::string, nlohmann::json>> dump() const;

    const std::filesystem::path& folder() const { return dir_; }
    // Saves handed to the writer so far, and whether one is out (tools that count a
    // frame's work tell the frames that save apart).
    uint64_t savesHandedOver() const { return lastSubmitted_; }
    bool saving() const { return writing_; }

    // For a platform that keeps the save somewhere other processes do not see through the
    // file (the browser: one record shared by its tabs, read under their own lock):
    // values() is the values object as the file holds it (a later build's entries
    // included), and saveOnto(text) is a save (waited for) that takes `text` (a whole
    // prefs.json) as the newest stored state instead of what the file holds: this store's
    // changes since it last read or wrote go on top of it by the merge rules, the result is
    // written to the file (the state-file listener hears of it) and taken in. True when it
    // saved. A broken text is logged and the store's own values are saved.
    nlohmann::json values() const;
    bool saveOnto(std::string storedFile);

private:
    using Value = std::variant<int, float, std::string>;

    template <typename T>
    T get(const std::string& key, const T& def) const;
    void set(const std::string& key, Value value);
    void frameWork();
    void writeOut(std::optional<std::string> storedFile = std::nullopt);
    void takeResults();
    void settle();
    nlohmann::json mine(const nlohmann::json& base) const;
    void takeIn(const nlohmann::json& values);

    std::map<std::string, Value> values_;
    NodePool<std::map<std::string, Value>> newKeys_;
    nlohmann::json base_ = nlohmann::json::object();    // the values last read or written
    nlohmann::json extras_ = nlohmann::json::object();  // the file's other members, likewise
    MergeRules merge_;
    std::shared_ptr<PrefSaveJob> job_;  // the save in flight
    std::chrono::milliseconds retryInterval_ = kRetryInterval;
    std::chrono::steady_clock::time_point lastFailure_{};
    std::filesystem::path dir_;  // empty: memory only
    bool dirty_ = false;
    bool changedSinceAttempt_ = false;
    bool failing_ = false;  // inside a streak of failed writes, already logged
    bool writing_ = false;  // a write handed to the writer has not reported back yet
    uint64_t lastSubmitted_ = 0;
    std::unique_ptr<SaveWriter> writer_;
};

}  // namespace engine
