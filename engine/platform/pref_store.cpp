#include "engine/platform/pref_store.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/core/jobs.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/pref_file.h"
#include "engine/platform/save_writer.h"

namespace engine {

// One save as the writer runs it: what the main thread handed over, and what it found.
struct PrefSaveJob {
    std::filesystem::path dir;
    PrefStore::MergeRules merge;
    std::chrono::milliseconds lockWait{};
    nlohmann::json base, mine, extras;  // handed over
    nlohmann::json written;             // the merged values now on disk (when it saved)
    nlohmann::json writtenExtras;
    std::string note;  // a log line for the main thread (a broken file kept aside)
    std::optional<std::string> stored;  // the newest stored file as given (saveOnto), else the file's

    std::string run();
};

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Value = pref_file::Value;

static_assert(PrefStore::kMaxKeyBytes == pref_file::kMaxKeyBytes && PrefStore::kMaxStringBytes == pref_file::kMaxStringBytes);

constexpr const char* kFileName = "prefs.json";
constexpr const char* kLockName = "prefs.lock";

// Some of the found value for an error line; long garbage would drown the log.
std::string excerpt(const json& j) {
    constexpr size_t kMax = 60;
    // The replace handler keeps dump() from throwing on bytes that are not UTF-8, which a key
    // passed to set() may contain.
    std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

// Paths and file excerpts may hold line breaks; the log takes one line per event.
std::string oneLine(std::string text) {
    // Changes the bytes in place, so the text keeps its length.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

std::uint32_t floatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool sameValue(const Value& a, const Value& b) {
    // Bits, not ==: nan must equal itself and -0 must differ from 0, or a rewrite would
    // be lost or repeated.
    if (auto* fa = std::get_if<float>(&a), *fb = std::get_if<float>(&b); fa && fb)
        return floatBits(*fa) == floatBits(*fb);
    // The variant compares the held type first, so int 1 and float 1 differ and a change of type
    // is stored.
    return a == b;
}

}  // namespace

namespace {

SaveWriter::Mode writerModeForThisPlatform() {
    // Where jobs run serially, saves are made synchronously too.
    return jobMode() == JobMode::Serial ? SaveWriter::Mode::Synchronous : SaveWriter::Mode::Background;
}

}  // namespace

PrefStore::PrefStore() : writer_(std::make_unique<SaveWriter>(writerModeForThisPlatform())) {
    keepRoomForNewKeys(kNewKeysKept);
}

void PrefStore::keepRoomForNewKeys(std::size_t count) {
    if (newKeys_.kept() >= count) return;
    // Made in a map of their own, so no placeholder can meet a real key.
    std::map<std::string, Value> making;
    // Makes only the shortfall: with 3 kept and a count of 8, five more.
    newKeys_.fill(making, count - newKeys_.kept(), [](size_t i) {
        std::string key;
        key.reserve(kKeptKeyBytes);
        key += std::to_string(i);  // appended: an assignment would drop the room
        return key;
    });
}

PrefStore::~PrefStore() {
    // Waits first, so that dirty_ says whether the last write already covered everything; a
    // further write is made only if it did not. The second wait takes that write's result, and
    // logs a failure, while the writer still exists.
    settle();
    if (dirty_ && !dir_.empty()) writeOut();
    settle();
}

bool PrefStore::writesSynchronously() const { return writer_->mode() == SaveWriter::Mode::Synchronous; }

void PrefStore::setWritesSynchronously(bool on) {
    if (on == writesSynchronously()) return;
    // The old writer's result has to be taken before it is replaced, since that result is what
    // clears dirty_.
    settle();
    writer_ = std::make_unique<SaveWriter>(on ? SaveWriter::Mode::Synchronous : SaveWriter::Mode::Background);
}

bool PrefStore::open(const fs::path& dir) {
    settle();
    values_.clear();
    base_ = json::object();
    extras_ = json::object();
    dir_.clear();
    dirty_ = changedSinceAttempt_ = failing_ = false;

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        LogError(oneLine("prefs: cannot use folder " + dir.string() + (ec ? ": " + ec.message() : ": not a folder") +
                         "; preferences are kept in memory only"));
        return false;
    }
    fs::path file = dir / kFileName;
    FileReadResult read = readWholeFile(file, kMaxStateFileBytes);
    if (read.status == FileReadResult::Status::Failed) {
        LogError(oneLine("prefs: cannot read preferences (" + read.error +
                         "); kept in memory only so the file is not overwritten"));
        return false;
    }
    dir_ = dir;
    removeLeftoverTempFiles(file);
    if (read.status == FileReadResult::Status::Missing) return true;

    std::string problem;
    pref_file::Contents contents;
    if (read.status == FileReadResult::Status::TooLarge)
        problem = "larger than " + std::to_string(kMaxStateFileBytes) + " bytes";
    else
        problem = pref_file::decode(read.content, contents);
    if (problem.empty()) {
        takeIn(contents.values);
        base_ = std::move(contents.values);
        extras_ = std::move(contents.extras);
        return true;
    }
    LogError(oneLine("prefs: " + file.string() + " is broken (" + problem + "); " +
                     keepBrokenFileAside(file) + ", starting from defaults"));
    return true;
}

fs::path PrefStore::defaultFolder() {
    char* path = SDL_GetPrefPath("velmora", "velmora");
    if (!path) {
        LogError(std::string("prefs: no per-user data folder: ") + SDL_GetError());
        return {};
    }
    fs::path folder = path;
    // The path SDL returns belongs to the caller; it is copied before being freed.
    SDL_free(path);
    return folder;
}

// A key stored with another type gives the default, without conversion: after setInt("coins", 5),
// getFloat("coins", 0) returns 0.
template <typename T>
T PrefStore::get(const std::string& key, const T& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}

int PrefStore::getInt(const std::string& key, int def) const { return get<int>(key, def); }
float PrefStore::getFloat(const std::string& key, float def) const { return get<float>(key, def); }
std::string PrefStore::getString(const std::string& key, const std::string& def) const {
    return get<std::string>(key, def);
}

void PrefStore::setInt(const std::string& key, int value) { set(key, value); }
void PrefStore::setFloat(const std::string& key, float value) { set(key, value); }
void PrefStore::setString(const std::string& key, const std::string& value) { set(key, value); }

bool PrefStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefStore::set(const std::string& key, Value value) {
    const auto* text = std::get_if<std::string>(&value);
    // The same limits the decoders apply when reading. A length equal to the limit is accepted;
    // beyond it the call changes nothing and an earlier value stays.
    if (key.size() > kMaxKeyBytes || (text && text->size() > kMaxStringBytes)) {
        LogError(oneLine("prefs: not stored: " + std::string(text ? "the value of " : "the key ") +
                         excerpt(json(key)) + " is longer than " +
                         std::to_string(text ? kMaxStringBytes : kMaxKeyBytes) + " bytes"));
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        newKeys_.insert(values_, key, std::move(value));
    } else {
        // Storing the same value again does not mark the store dirty, so it causes no write.
        if (sameValue(it->second, value)) return;
        it->second = std::move(value);
    }
    // Two flags, because dirty_ lasts until a write succeeds, while changedSinceAttempt_ only says
    // whether something changed after the last text was handed over.
    dirty_ = changedSinceAttempt_ = true;
}

// True only when the current values are on disk. Without a folder it is false even with nothing to
// save; after a failed write dirty_ stays set, so the next call tries again.
bool PrefStore::flush() {
    settle();
    if (!dirty_) return !dir_.empty();
    if (dir_.empty()) return false;
    writeOut();
    settle();
    return !dirty_;
}

bool PrefStore::dirty() {
    settle();
    return dirty_;
}

// Tells of real trouble rather than of changes waiting their turn: the last finished save failed,
// or there are changes and no folder to put them in.
bool PrefStore::unsaved() {
    settle();
    return failing_ || (dir_.empty() && dirty_);
}

void PrefStore::setMergeRules(MergeRules rules) {
    settle();
    merge_ = std::move(rules);
}

json PrefStore::latestWins(const json& base, const json& mine, const json& theirs) {
    json out = theirs.is_object() ? theirs : json::object();
    if (!mine.is_object()) return out;
    for (const auto& [key, entry] : mine.items()) {
        auto b = base.is_object() ? base.find(key) : base.end();
        const bool changed = !base.is_object() || b == base.end() || !pref_file::sameEntry(*b, entry);
        if (changed) out[key] = entry;
    }
    return out;
}

// This store's values as a file's values object, built on `base`: a value that is as
// stored keeps its stored entry exactly (a later build's members beside it included), and
// the entries this build cannot read ride along unchanged.
json PrefStore::mine(const json& base) const {
    json out = json::object();
    for (const auto& [key, entry] : base.items())
        if (!values_.count(key)) out[key] = entry;
    for (const auto& [key, value] : values_) {
        auto stored = base.find(key);
        out[key] = pref_file::entryFor(value, stored == base.end() ? nullptr : &*stored);
    }
    return out;
}

// The values of a file's values object, in place: only what differs is written, new keys
// through the kept room, and a key that now holds a kind this build cannot read goes (it
// reads as its default, as it would from the file).
void PrefStore::takeIn(const json& values) {
    for (auto it = values_.begin(); it != values_.end();) {
        auto entry = values.find(it->first);
        if (entry == values.end() || !pref_file::valueOf(it->first, *entry)) it = values_.erase(it);
        else ++it;
    }
    for (const auto& [key, entry] : values.items()) {
        std::optional<Value> value = pref_file::valueOf(key, entry);
        if (!value) continue;
        auto it = values_.find(key);
        if (it == values_.end()) newKeys_.insert(values_, key, std::move(*value));
        else if (!sameValue(it->second, *value)) it->second = std::move(*value);
    }
}

std::string PrefSaveJob::run() {
    const fs::path file = dir / kFileName;
    // The folder may have gone under a running game: it is made again, so the save keeps
    // everything (replaceFileAtomically would too, but the lock lives in it).
    std::error_code ec;
    if (!fs::exists(dir, ec) && !fs::create_directories(dir, ec) && ec)
        return "making folder " + dir.string() + ": " + ec.message();
    FolderLock lock(dir / kLockName, lockWait);
    if (!lock.ok()) return lock.error();

    // What the others left. None (the file removed, broken, kept aside) is nobody's
    // change: the merge then runs on what this store last saw, so nothing this store
    // knew of is dropped.
    json theirs = base;
    writtenExtras = extras;
    FileReadResult read;
    if (stored) {
        read.status = FileReadResult::Status::Ok;
        read.content = std::move(*stored);
    } else {
        read = readWholeFile(file, kMaxStateFileBytes);
    }
    if (read.status == FileReadResult::Status::Failed) return read.error;  // never overwrite what cannot be read
    if (read.status != FileReadResult::Status::Missing) {
        pref_file::Contents contents;
        std::string problem = read.status == FileReadResult::Status::TooLarge
                                  ? "larger than " + std::to_string(kMaxStateFileBytes) + " bytes"
                                  : pref_file::decode(read.content, contents);
        if (problem.empty()) {
            theirs = std::move(contents.values);
            writtenExtras = std::move(contents.extras);
        } else if (stored) {
            note = "prefs: the stored preferences given were broken (" + problem + "); saving this game's values";
        } else {
            note = "prefs: " + file.string() + " was broken when saving (" + problem + "); " +
                   keepBrokenFileAside(file) + ", saving this game's values";
        }
    }
    json merged = merge ? merge(base, mine, theirs) : PrefStore::latestWins(base, mine, theirs);
    if (std::string error = replaceFileAtomically(file, pref_file::encode({merged, writtenExtras})); !error.empty())
        return error;
    written = std::move(merged);
    return {};
}

void PrefStore::frameWork() {
    if (writing_) takeResults();
    if (writing_ || dir_.empty()) return;
    if (changedSinceAttempt_ ||
        (failing_ && std::chrono::steady_clock::now() - lastFailure_ >= retryInterval_))
        writeOut();
}

// One save in flight at a time: the next one is built on what this one wrote, so a
// change is never counted twice (coins added by one save and again by the next).
void PrefStore::writeOut(std::optional<std::string> storedFile) {
    changedSinceAttempt_ = false;
    if (dir_.empty()) return;
    if (writing_) {
        changedSinceAttempt_ = true;  // goes out when this one is back
        return;
    }
    job_ = std::make_shared<PrefSaveJob>();
    job_->dir = dir_;
    job_->merge = merge_;
    job_->lockWait = writesSynchronously() ? kLockWaitOnTheFrame : kLockWait;
    job_->base = base_;
    job_->mine = mine(base_);
    job_->extras = extras_;
    job_->stored = std::move(storedFile);
    lastSubmitted_ = writer_->submit([job = job_] { return job->run(); });
    writing_ = true;
    takeResults();
}

json PrefStore::values() const { return mine(base_); }

bool PrefStore::saveOnto(std::string storedFile) {
    settle();
    if (dir_.empty()) return false;
    writeOut(std::move(storedFile));
    settle();
    return !dirty_;
}

void PrefStore::settle() {
    if (!writing_) return;
    writer_->wait();
    takeResults();
}

// On the main thread, once the write is back: the log lines, what the others changed
// taken in, and whether what is on disk is the current values.
void PrefStore::takeResults() {
    // The path is made only for a log line: a frame waiting on the write builds none.
    const auto file = [this] { return dir_ / kFileName; };
    while (std::optional<SaveWriter::Result> r = writer_->take()) {
        if (r->number != lastSubmitted_ || !job_) continue;
        writing_ = false;
        std::shared_ptr<PrefSaveJob> job = std::move(job_);
        if (!job->note.empty()) LogError(oneLine(job->note));
        if (!r->error.empty()) {
            // One line per streak of failures: a full disk would otherwise log every frame.
            if (!failing_)
                LogError(oneLine("prefs: could not save " + file().string() + " (" + r->error + "); " +
                                 whatIsOnDisk(file()) + ", changes stay in memory until a save works"));
            failing_ = true;
            lastFailure_ = std::chrono::steady_clock::now();
            continue;
        }
        if (failing_) Log(oneLine("prefs: saving " + file().string() + " works again"));
        failing_ = false;
        if (job->written != job->mine) {
            // Others wrote too. Whatever changed here since this save was handed over goes
            // on top of what it wrote, by the same rules.
            if (changedSinceAttempt_) {
                const json merge = merge_ ? merge_(job->mine, mine(job->base), job->written)
                                          : latestWins(job->mine, mine(job->base), job->written);
                takeIn(merge);
            } else {
                takeIn(job->written);
            }
        }
        base_ = std::move(job->written);
        extras_ = std::move(job->writtenExtras);
        // Saved: unless something changed after this write was handed over.
        if (!changedSinceAttempt_) dirty_ = false;
    }
}

std::vector<std::pair<std::string, json>> PrefStore::dump() const {
    std::vector<std::pair<std::string, json>> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.emplace_back(key, pref_file::plainEntry(value));
    return out;
}

}  // namespace engine
