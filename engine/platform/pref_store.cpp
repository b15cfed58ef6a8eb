/*
 * Keeps named int, float and string values in a map and saves them as one JSON file in the folder
 * given to open(). Setters change only the map and mark it dirty; flush() or the destructor
 * encodes the whole map and hands the text to a SaveWriter, whose results come back through
 * takeResults(). settle() waits for a pending write, so the methods that report or reset the save
 * state call it first. While dir_ is empty nothing is written and the values live in memory alone.
 * When loading, a failed check throws, so open() takes either the whole file or nothing of it.
 */
#include "engine/platform/pref_store.h"

#include <SDL.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/core/jobs.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_writer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The file:
//   {
//     "version": 1,
//     "values": {
//       "coins": {"int": 120},
//       "TotalScore": {"float": 0.1},
//       "ball1": {"string": "isAvailable"}
//     }
//   }
// Unknown members anywhere are ignored, so a later build may add some without breaking
// an older one. A different version is refused rather than guessed at.
constexpr int kFormatVersion = 1;
constexpr const char* kFileName = "prefs.json";
constexpr const char* kKinds[] = {"int", "float", "string"};

using Value = std::variant<int, float, std::string>;

// Thrown by the decoders with the text for the log line; open() catches it beside the JSON
// library's own exceptions.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Some of the found value for an error line; long garbage would drown the log.
std::string excerpt(const json& j) {
    constexpr size_t kMax = 60;
    // The replace handler keeps dump() from throwing on bytes that are not UTF-8, which a key
    // passed to set() may contain.
    std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

// The shortest decimal that reads back as the same float, so the file says 0.1 rather
// than 0.10000000149011612. The double is checked to come back exactly; where it would
// not, the float's exact double value is written instead. JSON has no inf or nan, so
// those are words.
json encodeFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    const double shortest = engine::shortestDecimal(f);
    // The range check matters at the very top: FLT_MAX shortens to 3.4028235e38, which as a double
    // lies just above FLT_MAX, and decodeFloat() would refuse it. The exact value is written there
    // instead.
    if (std::fabs(shortest) <= FLT_MAX && static_cast<float>(shortest) == f) return shortest;
    return static_cast<double>(f);
}

float decodeFloat(const json& j, const std::string& key) {
    if (j.is_string()) {
        const auto& word = j.get_ref<const std::string&>();
        if (word == "inf") return std::numeric_limits<float>::infinity();
        if (word == "-inf") return -std::numeric_limits<float>::infinity();
        if (word == "nan") return std::numeric_limits<float>::quiet_NaN();
    }
    // Any other word ends up here as well, since a string is not a number.
    if (!j.is_number()) throw FormatError("float \"" + key + "\" holds " + excerpt(j) + ", not a number");
    double d = j.get<double>();
    // Written as a negated <= so that a nan would fail too.
    if (!(std::fabs(d) <= FLT_MAX)) throw FormatError("float \"" + key + "\" = " + excerpt(j) + " is out of range");
    return static_cast<float>(d);
}

int decodeInt(const json& j, const std::string& key) {
    bool fits = false;
    // Asked first because is_number_integer() is true for unsigned values as well, and one above
    // the int64 range would wrap when read as signed. So 2147483647 passes, 2147483648 is refused,
    // and 5.0 is refused as a floating-point number.
    if (j.is_number_unsigned()) {
        fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    } else if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    if (!fits) throw FormatError("int \"" + key + "\" holds " + excerpt(j) + ", not a 32-bit integer");
    return static_cast<int>(j.get<std::int64_t>());
}

Value decodeEntry(const std::string& key, const json& entry) {
    const char* kind = nullptr;
    if (entry.is_object()) {
        for (const char* k : kKinds) {
            // Members with other names are passed over: {"int": 5, "note": 1} reads as 5, while
            // {"int": 5, "float": 5} is refused because nothing says which one counts.
            if (!entry.contains(k)) continue;
            if (kind) throw FormatError("\"" + key + "\" has both \"" + kind + "\" and \"" + k + "\"");
            kind = k;
        }
    }
    if (!kind) throw FormatError("\"" + key + "\" should be {\"int\"|\"float\"|\"string\": value}, found " + excerpt(entry));
    const json& v = entry.at(kind);
    // The first letter is enough while the names in kKinds start differently; a new kind beginning
    // with "i" or "f" would land in the wrong case.
    switch (kind[0]) {
        case 'i': return decodeInt(v, key);
        case 'f': return decodeFloat(v, key);
        default:
            if (!v.is_string()) throw FormatError("string \"" + key + "\" holds " + excerpt(v) + ", not a string");
            if (v.get_ref<const std::string&>().size() > PrefStore::kMaxStringBytes)
                throw FormatError("string \"" + key + "\" is longer than " + std::to_string(PrefStore::kMaxStringBytes) +
                                  " bytes");
            return v.get<std::string>();
    }
}

std::map<std::string, Value> decodeFile(const std::string& text) {
    JsonText read = readJsonText(text);
    if (!read.ok()) throw FormatError("at " + read.place + ": " + read.problem);
    const json& doc = read.value;
    if (!doc.is_object()) throw FormatError("the file is " + excerpt(doc) + ", not an object");
    auto version = doc.find("version");
    if (version == doc.end()) throw FormatError("\"version\" is missing");
    if (*version != kFormatVersion) throw FormatError("\"version\" is " + excerpt(*version) + ", this build reads 1");
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) throw FormatError("\"values\" is missing or not an object");
    // Filled apart from the store: an entry that throws halfway leaves values_ as it was.
    std::map<std::string, Value> out;
    for (const auto& [key, entry] : values->items()) {
        if (key.size() > PrefStore::kMaxKeyBytes)
            throw FormatError("a key is longer than " + std::to_string(PrefStore::kMaxKeyBytes) + " bytes: " +
                              excerpt(key));
        out.emplace(key, decodeEntry(key, entry));
    }
    return out;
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

json entryJson(const Value& value) {
    // The index follows the order of types in Value; reordering them there means reordering the
    // cases here. Each result is an object with exactly one member, which encodeFile() relies on.
    switch (value.index()) {
        case 0: return {{"int", std::get<int>(value)}};
        case 1: return {{"float", encodeFloat(std::get<float>(value))}};
        default: return {{"string", std::get<std::string>(value)}};
    }
}

// One key a line, version first. Text that is not UTF-8 cannot go into JSON; it is
// written with U+FFFD in place of the bad bytes rather than failing the whole save.
std::string encodeFile(const std::map<std::string, Value>& values) {
    auto text = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
    std::string out = "{\n  \"version\": " + std::to_string(kFormatVersion) + ",\n  \"values\": {";
    // The separator goes before each entry, so no comma follows the last one. The map is sorted by
    // key, so equal values give the same text whatever order they were set in.
    const char* sep = "\n";
    for (const auto& [key, value] : values) {
        json entry = entryJson(value);
        auto member = entry.begin();
        out += sep;
        out += "    " + text(key) + ": {\"" + member.key() + "\": " + text(member.value()) + "}";
        sep = ",\n";
    }
    // An empty map closes on the same line, as "values": {}.
    out += values.empty() ? "}\n}\n" : "\n  }\n}\n";
    return out;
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

// False means the store works in memory only, with dir_ left empty. A missing or broken file still
// gives true: the folder is usable and the values start empty.
bool PrefStore::open(const fs::path& dir) {
    // Before dir_ and the flags are reset, or a late result from the old folder would be counted
    // against the new one.
    settle();
    values_.clear();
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
        // dir_ is still empty here, which is what stops later writes from replacing a file that
        // exists but could not be read.
        LogError(oneLine("prefs: cannot read preferences (" + read.error +
                         "); kept in memory only so the file is not overwritten"));
        return false;
    }
    dir_ = dir;
    // Only once the folder is accepted as this store's own.
    removeLeftoverTempFiles(file);
    if (read.status == FileReadResult::Status::Missing) return true;

    std::string problem;
    if (read.status == FileReadResult::Status::TooLarge) {
        problem = "larger than " + std::to_string(kMaxStateFileBytes) + " bytes";
    } else {
        try {
            values_ = decodeFile(read.content);
        } catch (const json::exception& e) {
            problem = jsonErrorDetail(e.what());
        } catch (const FormatError& e) {
            problem = e.what();
        }
    }
    if (problem.empty()) return true;
    values_.clear();
    // The broken file is dealt with by the call inside this message, so removing the log line
    // would also remove that step, and the next save goes to the same file name.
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

void PrefStore::writeOut() {
    changedSinceAttempt_ = false;
    if (dir_.empty()) return;
    // The text is complete before it is handed over, so the writer never touches values_ and the
    // map may change while the write runs.
    lastSubmitted_ = writer_->submit(dir_ / kFileName, encodeFile(values_));
    writing_ = true;
    // Picks up a result that is ready already; otherwise writing_ stays set and settle() takes it
    // later.
    takeResults();
}

void PrefStore::settle() {
    if (!writing_) return;
    writer_->wait();
    takeResults();
}

// On the main thread, in the order the writes finished: the log lines, and whether what
// is on disk is the current values.
void PrefStore::takeResults() {
    const fs::path file = dir_ / kFileName;
    while (std::optional<SaveWriter::Result> r = writer_->take()) {
        // Only the newest write's result may end the waiting or clear dirty_. If writes 1 and 2
        // are out, the result of 1 can change failing_ but says nothing about the values in 2.
        const bool latest = r->number == lastSubmitted_;
        if (latest) writing_ = false;
        if (!r->error.empty()) {
            // One line per streak of failures: a full disk would otherwise log every frame.
            if (!failing_)
                LogError(oneLine("prefs: could not save " + file.string() + " (" + r->error + "); " +
                                 whatIsOnDisk(file) + ", changes stay in memory until a save works"));
            failing_ = true;
            // dirty_ is left set, so the changes are still due for another attempt.
            continue;
        }
        if (failing_) Log(oneLine("prefs: saving " + file.string() + " works again"));
        failing_ = false;
        // Saved: unless something changed after this write was handed over.
        if (latest && !changedSinceAttempt_) dirty_ = false;
    }
}

// A copy in key order, each value in the form it has in the file, such as {"int": 120}; changing
// it does not touch the store.
std::vector<std::pair<std::string, json>> PrefStore::dump() const {
    std::vector<std::pair<std::string, json>> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.emplace_back(key, entryJson(value));
    return out;
}

}  // namespace engine
