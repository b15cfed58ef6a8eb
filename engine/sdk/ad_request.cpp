/*
 * Fills an ad request step by step through a chainable builder, looks up its extras and renders it
 * as one log line.
 */
#include "engine/sdk/ad_request.h"

namespace engine {
namespace {

// Two items give "[a, b]"; an empty list gives "[]".
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return "[" + out + "]";
}

}  // namespace

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string deviceId) {
    request_.testDevices_.push_back(std::move(deviceId));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
    request_.keywords_.push_back(std::move(keyword));
    return *this;
}

// A later call overwrites an earlier one, and false still counts as an answer.
AdRequest::Builder& AdRequest::Builder::setChildDirected(bool childDirected) {
    request_.childDirected_ = childDirected;
    return *this;
}

// Repeated keys are all kept, in order.
AdRequest::Builder& AdRequest::Builder::addExtra(std::string key, std::string value) {
    request_.extras_.emplace_back(std::move(key), std::move(value));
    return *this;
}

// Runs through the whole list without stopping at a match, so the last value wins.
std::optional<std::string> AdRequest::extra(const std::string& key) const {
    std::optional<std::string> found;
    for (const auto& [k, v] : extras_)
        if (k == key) found = v;
    return found;
}

std::string AdRequest::describe() const {
    std::string out;
    auto part = [&out](const std::string& text) { out += (out.empty() ? "" : ", ") + text; };
    if (!testDevices_.empty()) part("test devices " + joined(testDevices_));
    if (!keywords_.empty()) part("keywords " + joined(keywords_));
    // Tests whether an answer exists before reading it, so "no" is logged and an unset value is
    // left out.
    if (childDirected_) part(std::string("child-directed ") + (*childDirected_ ? "yes" : "no"));
    for (const auto& [k, v] : extras_) part(k + "=" + v);
    return out.empty() ? "plain" : out;
}

}  // namespace engine
