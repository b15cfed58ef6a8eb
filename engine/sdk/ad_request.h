#pragma once
// What an app sends with every ad load: devices that must get test ads, keywords for
// targeting, whether the app treats its users as children, and free key-value extras.
// Built with AdRequest::Builder; a request is a plain value, kept and reused for reloads.
//
// The simulated network honours two things of it: a request with any test device gets
// ads marked "Test Ad", and the extra "color_bg" (six hex digits, RRGGBB) colours the
// ad's background. Everything else is carried and recorded for tests.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AdRequest {
public:
    // The test device id every simulator and emulator answers to.
    static constexpr const char* kSimulator = "SIMULATOR";

    class Builder;

    // Each list in the order the builder was given it.
    const std::vector<std::string>& testDevices() const { return testDevices_; }
    const std::vector<std::string>& keywords() const { return keywords_; }
    // Empty when the app did not say.
    std::optional<bool> childDirected() const { return childDirected_; }
    const std::vector<std::pair<std::string, std::string>>& extras() const { return extras_; }
    // The value of the last extra with that key, if any.
    std::optional<std::string> extra(const std::string& key) const;

    // One line for the diagnostic log: "plain" or "test devices [..], keywords [..], ...".
    std::string describe() const;

    bool operator==(const AdRequest&) const = default;

private:
    friend class Builder;
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    std::optional<bool> childDirected_;
    std::vector<std::pair<std::string, std::string>> extras_;
};

class AdRequest::Builder {
public:
    Builder& addTestDevice(std::string deviceId);
    Builder& addKeyword(std::string keyword);
    Builder& setChildDirected(bool childDirected);
    Builder& addExtra(std::string key, std::string value);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace engine
