#pragma once
// The index of a cache file (cache_file.h) as a caller writes and reads it: numbers in
// the machine's own layout (a cache file never leaves the machine that made it) and texts
// with their length in front. Every read is checked against the end and against the
// caller's limits, so a short or odd index fails the whole file instead of being believed.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class CacheIndexWriter {
public:
    template <class T>
        requires std::is_arithmetic_v<T>
    void put(T v) {
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        out_.append(b, sizeof v);
    }
    void putText(std::string_view s) {
        put(static_cast<std::uint32_t>(s.size()));
        out_ += s;
    }
    const std::string& text() const { return out_; }

private:
    std::string out_;
};

class CacheIndexReader {
public:
    explicit CacheIndexReader(std::string_view in) : in_(in) {}
    template <class T>
        requires std::is_arithmetic_v<T>
    bool get(T& v) {
        if (in_.size() < sizeof v) return false;
        std::memcpy(&v, in_.data(), sizeof v);
        in_.remove_prefix(sizeof v);
        return true;
    }
    // A text of 1 to maxBytes bytes.
    bool getText(std::string& s, std::uint32_t maxBytes) {
        std::uint32_t n = 0;
        if (!get(n) || n == 0 || n > maxBytes || in_.size() < n) return false;
        s.assign(in_.substr(0, n));
        in_.remove_prefix(n);
        return true;
    }
    bool atEnd() const { return in_.empty(); }

private:
    std::string_view in_;
};

}  // namespace engine
