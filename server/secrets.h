#pragma once
// Tokens, link codes and player ids: random from the kernel, and kept by the server only
// as SHA-256 hashes (tokens and codes), so a copy of the database signs nobody in.
#include <optional>
#include <string>
#include <string_view>

namespace server {

inline constexpr std::size_t kTokenChars = 64;  // 32 random bytes in hex
inline constexpr std::size_t kCodeChars = 8;
// Link codes are read off one screen and typed on another: no 0/O, 1/I/L.
inline constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

std::string newToken();
std::string newPlayerId();  // 16 hex characters
std::string newLinkCode();
// A code as typed: upper-cased, spaces and dashes dropped; nothing when it cannot be one.
std::optional<std::string> normalLinkCode(std::string_view typed);
bool looksLikeToken(std::string_view token);
std::string sha256Hex(std::string_view text);

}  // namespace server
