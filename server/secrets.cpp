/*
 * Turns kernel random bytes into tokens, player ids and link codes, and checks or normalises what
 * clients send back. Everything random goes through randomBytes, which fills its buffer completely
 * or throws. Hex output is lower case, and looksLikeToken accepts nothing else.
 */
#include "server/secrets.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace server {

namespace {

void randomBytes(unsigned char* out, std::size_t n) {
    while (n > 0) {
        // getrandom may return fewer bytes than asked or be interrupted by a signal, hence the
        // loop.
        ssize_t got = getrandom(out, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no random bytes from the kernel");
        }
        out += got;
        n -= static_cast<std::size_t>(got);
    }
}

std::string hex(const unsigned char* bytes, std::size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return out;
}

std::string randomHex(std::size_t bytes) {
    // The buffer sets the limit: callers may ask for at most 32 bytes.
    std::array<unsigned char, 32> buf{};
    randomBytes(buf.data(), bytes);
    return hex(buf.data(), bytes);
}

}  // namespace

std::string newToken() { return randomHex(kTokenChars / 2); }
std::string newPlayerId() { return randomHex(8); }

std::string newLinkCode() {
    std::string code;
    // Rejection sampling keeps every letter equally likely.
    const unsigned limit = 256 - 256 % kCodeAlphabet.size();
    while (code.size() < kCodeChars) {
        unsigned char b;
        randomBytes(&b, 1);
        // With 31 letters the limit is 248; bytes 248 to 255 are drawn again, or the first eight
        // letters would come up more often.
        if (b < limit) code += kCodeAlphabet[b % kCodeAlphabet.size()];
    }
    return code;
}

// Brings typed text to the form newLinkCode produced, so that the hashes match: "abcd-2345"
// becomes "ABCD2345".
std::optional<std::string> normalLinkCode(std::string_view typed) {
    if (typed.size() > 32) return std::nullopt;
    std::string code;
    for (char ch : typed) {
        if (ch == ' ' || ch == '-') continue;
        char up = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        if (kCodeAlphabet.find(up) == std::string_view::npos) return std::nullopt;
        code += up;
    }
    if (code.size() != kCodeChars) return std::nullopt;
    return code;
}

bool looksLikeToken(std::string_view token) {
    if (token.size() != kTokenChars) return false;
    for (char ch : token)
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    return true;
}

std::string sha256Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int n = 0;
    if (EVP_Digest(text.data(), text.size(), md.data(), &n, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return hex(md.data(), n);
}

}  // namespace server
