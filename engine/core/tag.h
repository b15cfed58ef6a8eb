#pragma once
// An object's tag, interned: every Tag made from the same name has the same id, so a
// per-contact or per-frame check compares two numbers, not two strings. Keep the Tags a
// hot path needs in statics (`static const Tag kBall("Skull");`); making one looks the
// name up once.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Tag {
public:
    // "Untagged", every object's tag until it is given one.
    Tag() = default;
    explicit Tag(std::string_view name);

    const std::string& name() const;
    bool operator==(const Tag&) const = default;

private:
    uint32_t id_ = 0;
};

}  // namespace engine
