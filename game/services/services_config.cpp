/*
 * Turns the services JSON into a ServicesConfig, or throws ServicesConfigError at the first
 * problem found. Parsing checks the top level, then the server, the ads and the catalogue, and
 * hands the result back only once all of them pass, so a caller never sees a half-filled config.
 * The Reader fetches each value together with a type check and is given the full place as text,
 * since a JSON node does not know its own path.
 */
#include "game/services/services_config.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>

#include <nlohmann/json.hpp>

#include "game/common/content_file.h"

namespace game {
namespace {

using nlohmann::json;

// Walks the document, naming every place it looks at ("gameServices.achievements[2].id")
// so that an error says exactly where the file is wrong.
class Reader : public ContentReader<ServicesConfigError> {
public:
    using ContentReader::ContentReader;

    const json& object(const json& parent, const std::string& key, const std::string& where) const {
        const json& j = member(parent, key, where);
        if (!j.is_object()) fail(where, "expected an object");
        return j;
    }

    const json& list(const json& parent, const std::string& key, const std::string& where) const {
        const json& j = member(parent, key, where);
        if (!j.is_array()) fail(where, "expected a list");
        return j;
    }

    std::string text(const json& parent, const std::string& key, const std::string& where) const {
        const json& j = member(parent, key, where);
        // The order of the two tests matters: get_ref throws the JSON library's own error on a
        // value that is not a string, so the type has to be settled first.
        if (!j.is_string() || j.get_ref<const std::string&>().empty()) fail(where, "expected a non-empty string");
        return j.get<std::string>();
    }

    // Typos in member names must not pass as "missing, use a default".
    void onlyMembers(const json& object, std::initializer_list<const char*> known, const std::string& where) const {
        // The argument must already be known to be an object. On a list, items() would yield the
        // indexes as keys, and the error would complain of an unknown member "0" instead of the
        // wrong type.
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
                fail(memberPlace(where, key), "unknown member");
        }
    }

private:
    // The iterator is dereferenced straight after the test, so this relies on fail throwing and
    // never returning. The result refers into the parsed document and is valid only while that
    // document lives.
    const json& member(const json& parent, const std::string& key, const std::string& where) const {
        auto it = parent.find(key);
        if (it == parent.end()) fail(where, "missing");
        return *it;
    }
};

bool isHexDeviceId(const std::string& id) {
    // Taking unsigned char keeps bytes above 127 from reaching isxdigit as negative values, which
    // would be undefined behaviour. Upper and lower case digits both pass.
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c); });
}

template <class Entry>
void checkUnique(const Reader& r, const std::vector<Entry>& entries, const std::string& where) {
    // Names and ids are kept in separate sets, so an entry may use the same text for both. The
    // later entry is the one reported: if entries 0 and 2 share a name, the error points at
    // [2].name.
    std::set<std::string> names, ids;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!names.insert(entries[i].name).second) r.fail(at + ".name", "\"" + entries[i].name + "\" is listed twice");
        if (!ids.insert(entries[i].id).second) r.fail(at + ".id", "\"" + entries[i].id + "\" is listed twice");
    }
}

void readAds(const Reader& r, const json& doc, ServicesConfig& out) {
    const json& ads = r.object(doc, "ads", "ads");
    r.onlyMembers(ads, {"bannerId", "interstitialId", "rewardedVideoId", "testDeviceId"}, "ads");
    out.bannerId = r.text(ads, "bannerId", "ads.bannerId");
    out.interstitialId = r.text(ads, "interstitialId", "ads.interstitialId");
    out.rewardedVideoId = r.text(ads, "rewardedVideoId", "ads.rewardedVideoId");
    out.testDeviceId = r.text(ads, "testDeviceId", "ads.testDeviceId");
    if (!isHexDeviceId(out.testDeviceId))
        r.fail("ads.testDeviceId", "expected 32 hexadecimal digits, found \"" + out.testDeviceId + "\"");
}

void readCatalogue(const Reader& r, const json& doc, ServicesConfig& out) {
    const json& services = r.object(doc, "gameServices", "gameServices");
    r.onlyMembers(services, {"leaderboards", "achievements"}, "gameServices");
    const json& boards = r.list(services, "leaderboards", "gameServices.leaderboards");
    for (size_t i = 0; i < boards.size(); ++i) {
        std::string at = "gameServices.leaderboards[" + std::to_string(i) + "]";
        if (!boards[i].is_object()) r.fail(at, "expected an object");
        r.onlyMembers(boards[i], {"name", "id", "title"}, at);
        // The values fill the entry by position, so their order must match the fields of the
        // catalogue's struct. Braces also fix the evaluation from left to right: with several
        // members missing, the name is reported first.
        out.catalogue.leaderboards.push_back(
            {r.text(boards[i], "name", at + ".name"), r.text(boards[i], "id", at + ".id"),
             r.text(boards[i], "title", at + ".title")});
    }
    const json& achievements = r.list(services, "achievements", "gameServices.achievements");
    for (size_t i = 0; i < achievements.size(); ++i) {
        std::string at = "gameServices.achievements[" + std::to_string(i) + "]";
        const json& a = achievements[i];
        if (!a.is_object()) r.fail(at, "expected an object");
        r.onlyMembers(a, {"name", "id", "title", "description"}, at);
        out.catalogue.achievements.push_back({r.text(a, "name", at + ".name"), r.text(a, "id", at + ".id"),
                                              r.text(a, "title", at + ".title"),
                                              r.text(a, "description", at + ".description")});
    }
    // Each list is checked by itself, so a leaderboard and an achievement may share a name or an
    // id. An empty list passes.
    checkUnique(r, out.catalogue.leaderboards, "gameServices.leaderboards");
    checkUnique(r, out.catalogue.achievements, "gameServices.achievements");
}

}  // namespace

ServicesConfig parseServicesConfig(std::string_view text, const std::string& source) {
    const json doc = parseContentJson<ServicesConfigError>(text, source);
    Reader r(source);
    if (!doc.is_object()) r.fail("", "expected an object at the top");
    r.onlyMembers(doc, {"ads", "gameServices", "server"}, "");
    ServicesConfig out;
    // An empty server in the result means absent or "none" and nothing else, because text refuses
    // an empty string. A null counts as present and is refused too.
    if (doc.contains("server")) {
        out.server = r.text(doc, "server", "server");
        if (out.server == "none")
            out.server.clear();
        else if (!out.server.starts_with("http://") && !out.server.starts_with("https://"))
            r.fail("server", "expected \"none\" or an http:// or https:// address, found \"" + out.server + "\"");
    }
    readAds(r, doc, out);
    readCatalogue(r, doc, out);
    return out;
}

ServicesConfig loadServicesConfig(const std::filesystem::path& file) {
    // Reading and parsing are given the same error type, so one handler covers both an unreadable
    // file and a bad one.
    return parseServicesConfig(readContentFile<ServicesConfigError>(file), file.string());
}

}  // namespace game
