/*
 * Stores byte chunks in one checksummed file, reads them back under checks, and prunes files no
 * longer used. writeCacheFile sums each chunk into a table, then puts in front a header whose
 * checksum covers the key, index and table. CacheFileReader::open takes these apart in the same
 * order and fills chunks_ from the table; readChunk and readAll need that before they can find or
 * check data. Both sides share fullKey, the word layout and Checksum, so a change to one of these
 * makes existing files unreadable. A failure in open or readAll closes the file, and reading then
 * needs a new open.
 */
#include "engine/platform/cache_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

#include "engine/platform/atomic_file.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'V', 'L', 'M', 'C', 'A', 'C', 'H', 'E'};
// open refuses a file of any other number, so a change of the layout needs a new one here.
constexpr std::uint64_t kFormat = 2;
// After the magic: format, key/index lengths, chunk count, data length, checksum of the
// header before it, the key, the index and the table. Then the key, the index, the
// table (a length and a checksum a chunk) and the chunks.
constexpr size_t kHeaderWords = 6;
// 8 bytes of magic and 6 words of 8 bytes make 56 bytes.
constexpr size_t kHeaderBytes = sizeof kMagic + 8 * kHeaderWords;
constexpr size_t kTableEntryBytes = 16;

// A 64-bit checksum of a byte stream fed in pieces of any size: four lanes of 8-byte
// words (so the multiplications overlap), the tail and the length mixed in at the end.
// Made to catch a damaged or truncated file at memory speed, not to resist a forger
// (nothing in a cache file is trusted beyond being the game's own pixels or samples).
class Checksum {
public:
    void add(const std::uint8_t* p, size_t n) {
        if (n == 0) return;  // an empty buffer may have no address at all
        total_ += n;
        if (held_ > 0) {
            // Fills up the block left from the last call first, so how the stream is cut does not
            // change the sum. With 20 bytes held and 50 arriving, 12 complete the block, 32 of the
            // other 38 are mixed straight from the input and 6 are held.
            const size_t take = std::min(n, sizeof block_ - held_);
            std::memcpy(block_ + held_, p, take);
            held_ += take;
            p += take;
            n -= take;
            // Still short of a full block: going on would copy over the start of block_ and lose
            // what is held.
            if (held_ < sizeof block_) return;
            mixBlock(block_);
            held_ = 0;
        }
        for (; n >= sizeof block_; p += sizeof block_, n -= sizeof block_) mixBlock(p);
        // Fewer than 32 bytes are left and block_ is free here, so the rest always fits.
        std::memcpy(block_, p, n);
        held_ = n;
    }
    void add(std::string_view s) { add(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); }

    // Works on copies of the state, so it can be called in mid-stream and more can be added
    // afterwards. The held bytes, at most 31, go in one by one because they never reached the
    // lanes.
    std::uint64_t value() const {
        std::uint64_t h = rotl(lanes_[0], 1) + rotl(lanes_[1], 7) + rotl(lanes_[2], 12) + rotl(lanes_[3], 18);
        for (size_t i = 0; i < held_; ++i) h = (h ^ block_[i]) * kPrime1;
        h ^= total_;
        h ^= h >> 33;
        h *= kPrime2;
        h ^= h >> 29;
        h *= kPrime3;
        return h ^ (h >> 32);
    }

private:
    static constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full,
                                   kPrime3 = 0x165667B19E3779F9ull;
    // r must be 1 to 63: with 0 the right shift would be by 64, which C++ leaves undefined.
    static std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
    void mixBlock(const std::uint8_t* p) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t w;
            // memcpy, because p may point anywhere into a caller's buffer and need not be aligned.
            // The word is in the machine's own byte order, unlike the words of the header.
            std::memcpy(&w, p + 8 * lane, 8);
            lanes_[lane] = rotl(lanes_[lane] + w * kPrime2, 31) * kPrime1;
        }
    }

    std::uint64_t lanes_[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    std::uint8_t block_[32] = {};
    size_t held_ = 0;
    std::uint64_t total_ = 0;
};

std::uint64_t checksumOf(std::string_view s) {
    Checksum c;
    c.add(s);
    return c.value();
}

// The caller's key and what else decides the bytes the code makes on this machine.
std::string fullKey(std::string_view key) {
    // The result decides the file's name, is stored in the file and is compared in open, so all
    // three must go through here. With glibc its version is part of the key, and a library update
    // therefore makes older files stale.
    std::string k(key);
#if defined(__GLIBC__)
    k += "; C library ";
    k += gnu_get_libc_version();
#endif
    return k;
}

// Lowest byte first on every machine: 258 is written as 2, 1 and six zeros. wordAt is the inverse.
void putWord(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint64_t wordAt(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The header before its checksum; the checksum covers it, the key, the index and the table.
std::string headerStart(std::string_view key, std::string_view index, std::uint64_t chunks, std::uint64_t dataBytes) {
    // kMagic has no terminating zero, so its length must be given. The order of the words below
    // must match the names open unpacks them into; the checksum follows as the sixth word.
    std::string h(kMagic, sizeof kMagic);
    putWord(h, kFormat);
    putWord(h, key.size());
    putWord(h, index.size());
    putWord(h, chunks);
    putWord(h, dataBytes);
    return h;
}

// The parts are summed as one stream, in which key "ab" with index "c" would look like key "a"
// with index "bc". The lengths inside `start` tell such cases apart.
std::uint64_t headerChecksum(std::string_view start, std::string_view key, std::string_view index,
                             std::string_view table) {
    Checksum c;
    c.add(start);
    c.add(key);
    c.add(index);
    c.add(table);
    return c.value();
}

// Reads exactly n bytes or returns false, which includes reaching the end of the file early;
// `into` may then be partly filled. pread takes its own offset and leaves the file position alone,
// so threads can share fd.
bool preadAll(int fd, std::uint8_t* into, size_t n, std::uint64_t at) {
    while (n > 0) {
        const ssize_t got = ::pread(fd, into, n, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        n -= static_cast<size_t>(got);
        at += static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace

std::uint64_t cacheChecksum(std::span<const std::uint8_t> bytes) {
    Checksum c;
    c.add(bytes.data(), bytes.size());
    return c.value();
}

std::filesystem::path cacheFilePath(const std::filesystem::path& folder, std::string_view kind, std::string_view key) {
    // Exactly full: a dash, 16 digits, ".cache" and the terminating zero are 24 bytes.
    char name[24];
    // Two keys could share this hash and so a path. That cannot mix up their data, as open
    // compares the whole stored key.
    std::snprintf(name, sizeof name, "-%016llx.cache", static_cast<unsigned long long>(checksumOf(fullKey(key))));
    return folder / (std::string(kind) + name);
}

void removeOldCacheFiles(const std::filesystem::path& folder, std::string_view kind, int keep) {
    namespace fs = std::filesystem;
    const std::string prefix = std::string(kind) + "-";
    // A writer killed mid-write leaves its temp file (KIND-KEY.cache.tmp-...); one not
    // written to for an hour has no writer left.
    const auto abandoned = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code ec;
    // A folder that is missing or cannot be read sets ec, and the loop does not run.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Errors about one file have their own code, so a file that another run removes meanwhile
        // is skipped and does not end the loop.
        std::error_code fileEc;
        if (!name.starts_with(prefix) || !it->is_regular_file(fileEc)) continue;
        const fs::file_time_type written = it->last_write_time(fileEc);
        if (fileEc) continue;
        // Cache files are only collected here, as which ones go depends on all of them. Taking 6
        // characters off a note's name removes ".proof" and leaves the name of the cache file it
        // belongs to.
        if (name.ends_with(".cache")) files.emplace_back(written, it->path());
        else if (name.ends_with(".cache.proof") && !fs::exists(folder / name.substr(0, name.size() - 6), fileEc))
            fs::remove(it->path(), fileEc);
        else if ((name.find(".cache.tmp-") != std::string::npos || name.find(".cache.proof.tmp-") != std::string::npos) &&
                 written < abandoned)
            fs::remove(it->path(), fileEc);
    }
    // Newest first, so with keep 2 and five files those at 2, 3 and 4 go. The time is that of the
    // last write or of markUsed, whichever came later. A negative keep counts as 0 and removes
    // them all.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = static_cast<size_t>(std::max(keep, 0)); i < files.size(); ++i) fs::remove(files[i].second, ec);
}

std::string writeCacheFile(const std::filesystem::path& path, std::string_view key, std::string_view index,
                           std::span<const std::span<const std::uint8_t>> data) {
    const std::string k = fullKey(key);
    // These are the limits open applies, so nothing is written that it would refuse for its size.
    // The key is measured with the library version added.
    if (k.size() > kMaxCacheKeyBytes || index.size() > kMaxCacheIndexBytes || data.size() > kMaxCacheChunks)
        return path.string() + ": the key, the index or the chunks are too many for a cache file";
    std::string table;
    table.reserve(data.size() * kTableEntryBytes);
    std::uint64_t dataBytes = 0;
    std::vector<std::string_view> pieces;
    pieces.reserve(data.size() + 4);
    // The first four places are for the header, key, index and table, which are complete only
    // after the loop; the chunks go behind them.
    pieces.resize(4);
    for (std::span<const std::uint8_t> chunk : data) {
        Checksum sum;
        sum.add(chunk.data(), chunk.size());
        putWord(table, chunk.size());
        putWord(table, sum.value());
        dataBytes += chunk.size();
        // An empty chunk adds no bytes to the file but keeps its table entry, so chunk numbers
        // stay the same for the reader.
        if (!chunk.empty()) pieces.emplace_back(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    }
    if (dataBytes > kMaxCacheDataBytes) return path.string() + ": too much data for a cache file";
    std::string head = headerStart(k, index, data.size(), dataBytes);
    // The checksum is worked out before putWord appends it, so it covers the 48 bytes that come
    // before it in the header.
    putWord(head, headerChecksum(head, k, index, table));
    // The pieces are views, not copies. They are set only now because appending to head or table
    // could move its bytes and leave a view pointing at freed memory.
    pieces[0] = head;
    pieces[1] = k;
    pieces[2] = index;
    pieces[3] = table;
    return replaceFileAtomically(path, pieces);
}

CacheFileReader::~CacheFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool CacheFileReader::fail(std::string why) {
    // `why` arrives as a finished text, so callers read errno before close() can change it.
    problem_ = path_.string() + ": " + std::move(why);
    index_.clear();
    if (fd_ >= 0) ::close(fd_);
    // Keeps the destructor and the next open from closing the same number twice, when it may
    // already belong to another file.
    fd_ = -1;
    return false;
}

bool CacheFileReader::open(const std::filesystem::path& path, std::string_view key) {
    // A reader can be opened again; the earlier file must be closed before fd_ is overwritten.
    if (fd_ >= 0) ::close(fd_);
    path_ = path;
    missing_ = false;
    problem_.clear();
    chunks_.clear();
    // O_NOFOLLOW: a link in our cache folder is nothing the game made. O_NONBLOCK: a FIFO
    // planted there is refused by fstat below instead of waiting for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        // Only ENOENT counts as missing. A link fails with another error and is reported as a file
        // that cannot be opened.
        missing_ = errno == ENOENT;
        return fail(missing_ ? "no such file" : std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the checks are about the very file read below
    // even if the path is replaced meanwhile.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return fail("not a regular file");
    if (st.st_uid != ::geteuid()) return fail("owned by another user");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return fail("writable by other users");
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    std::array<std::uint8_t, kHeaderBytes> head{};
    if (size < kHeaderBytes || !preadAll(fd_, head.data(), head.size(), 0)) return fail("shorter than its header");
    if (std::memcmp(head.data(), kMagic, sizeof kMagic) != 0) return fail("not a cache file (bad header)");
    std::uint64_t w[kHeaderWords];
    for (size_t i = 0; i < kHeaderWords; ++i) w[i] = wordAt(head.data() + sizeof kMagic + 8 * i);
    // In the order of headerStart, with the checksum last.
    const auto [format, keyBytes, indexBytes, chunkCount, dataBytes, headSum] = std::to_array(w);
    if (format != kFormat) return fail("format " + std::to_string(format) + ", not " + std::to_string(kFormat));
    // Must come before the lengths are used: within these limits the sums below cannot overflow,
    // and the allocation stays at about 5 MiB, of which the table is at most 1 MiB (65536 entries
    // of 16 bytes).
    if (keyBytes > kMaxCacheKeyBytes || indexBytes > kMaxCacheIndexBytes || chunkCount > kMaxCacheChunks ||
        dataBytes > kMaxCacheDataBytes)
        return fail("the header states impossible lengths");
    const std::uint64_t tableBytes = chunkCount * kTableEntryBytes;
    const std::uint64_t dataOffset = kHeaderBytes + keyBytes + indexBytes + tableBytes;
    // With a key of 100 bytes, an index of 40 and two chunks, the data starts at 56 + 100 + 40 +
    // 32 = 228; if the header states 1000 bytes of data, the file must have 1228, no more and no
    // fewer.
    if (size != dataOffset + dataBytes)
        return fail(std::to_string(size) + " bytes where the header says " + std::to_string(dataOffset + dataBytes) +
                    " (truncated or damaged)");
    std::string described(keyBytes + indexBytes + tableBytes, '\0');
    if (!preadAll(fd_, reinterpret_cast<std::uint8_t*>(described.data()), described.size(), kHeaderBytes))
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    // Views into `described`, which must stay unchanged while they are used.
    const std::string_view all = described;
    const std::string_view storedKey = all.substr(0, keyBytes), table = all.substr(keyBytes + indexBytes);
    const std::string_view headStart(reinterpret_cast<const char*>(head.data()), kHeaderBytes - 8);
    // Checked before the key is compared, so a damaged key is reported as damage and not as a
    // stale file.
    if (headerChecksum(headStart, storedKey, all.substr(keyBytes, indexBytes), table) != headSum)
        return fail("bad checksum of header, index or table");
    if (storedKey != fullKey(key)) return fail("made by other code (stale)");
    chunks_.resize(chunkCount);
    std::uint64_t at = dataOffset, total = 0;
    for (size_t i = 0; i < chunkCount; ++i) {
        const auto* entry = reinterpret_cast<const std::uint8_t*>(table.data()) + i * kTableEntryBytes;
        chunks_[i] = {at, wordAt(entry), wordAt(entry + 8)};
        // Compares with what is left, because an entry can hold any 64-bit number and adding it
        // first could wrap around. With 1000 bytes of data and 600 given out, a chunk of 500 is
        // refused as more than 400. total never exceeds dataBytes, so the subtraction cannot wrap
        // either.
        if (chunks_[i].bytes > dataBytes - total) return fail("the table does not add up to the data");
        total += chunks_[i].bytes;
        at += chunks_[i].bytes;
    }
    // Chunks that end early would leave data bytes that no checksum covers.
    if (total != dataBytes) return fail("the table does not add up to the data");
    // Set only once every check has passed, so dataBytes() and contentChecksum() describe this
    // file only after open has returned true.
    index_ = all.substr(keyBytes, indexBytes);
    dataBytes_ = dataBytes;
    headSum_ = headSum;
    return true;
}

// Reports through `problem` and changes no member, which lets several threads read chunks at once.
// A failure leaves the file open: other chunks can still be read, and removeIfStillThere still has
// a descriptor to compare.
bool CacheFileReader::readChunk(size_t chunk, std::span<std::uint8_t> into, std::string* problem) const {
    auto failed = [&](const std::string& why) {
        if (problem) *problem = path_.string() + ": chunk " + std::to_string(chunk) + " " + why;
        return false;
    };
    if (fd_ < 0 || chunk >= chunks_.size()) return failed("is not in an open file");
    const Chunk& c = chunks_[chunk];
    if (into.size() != c.bytes) return failed("holds " + std::to_string(c.bytes) + " bytes, not " + std::to_string(into.size()));
    if (!preadAll(fd_, into.data(), into.size(), c.offset)) return failed("cannot be read");
    Checksum sum;
    sum.add(into.data(), into.size());
    // The bytes are already in the caller's buffer when they are checked, so a false result does
    // not mean the buffer is untouched.
    if (sum.value() != c.checksum) return failed("has a bad checksum (damaged)");
    return true;
}

// Checks all sizes before reading anything, then reads everything, then checks the sums. A failure
// goes through fail(), after which the reader needs a new open.
bool CacheFileReader::readAll(std::span<const std::span<std::uint8_t>> into) {
    if (fd_ < 0) return fail(problem_.empty() ? "not open" : problem_);
    if (into.size() != chunks_.size()) return fail("holds " + std::to_string(chunks_.size()) + " chunks, not " + std::to_string(into.size()));
    for (size_t i = 0; i < into.size(); ++i)
        if (into[i].size() != chunks_[i].bytes)
            return fail("chunk " + std::to_string(i) + " holds " + std::to_string(chunks_[i].bytes) + " bytes, not " +
                        std::to_string(into[i].size()));
    // One preadv a batch of buffers (the system takes at most IOV_MAX at once); a short
    // read carries on where it stopped.
    std::vector<iovec> iov;
    iov.reserve(into.size());
    // Empty buffers are left out: a batch of nothing else would read 0 bytes, which below means
    // the end of the file.
    for (std::span<std::uint8_t> b : into)
        if (!b.empty()) iov.push_back({b.data(), b.size()});
    // The chunks lie back to back in table order, so one offset that grows with the bytes read
    // serves them all.
    std::uint64_t at = chunks_.empty() ? 0 : chunks_.front().offset;
    for (size_t first = 0; first < iov.size();) {
        const int count = static_cast<int>(std::min<size_t>(iov.size() - first, IOV_MAX));
        const ssize_t got = ::preadv(fd_, iov.data() + first, count, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return fail(got == 0 ? "ends early" : std::string("cannot be read (") + std::strerror(errno) + ")");
        at += static_cast<std::uint64_t>(got);
        // Moves the buffers on by what was read. With buffers of 100 and 50 bytes and 120 read,
        // the first is done and the second goes on 20 bytes in with 30 to fill, so the next call
        // starts there.
        for (size_t left = static_cast<size_t>(got); left > 0;) {
            iovec& v = iov[first];
            const size_t step = std::min(left, v.iov_len);
            v.iov_base = static_cast<std::uint8_t*>(v.iov_base) + step;
            v.iov_len -= step;
            left -= step;
            if (v.iov_len == 0) ++first;
        }
        while (first < iov.size() && iov[first].iov_len == 0) ++first;
    }
    for (size_t i = 0; i < into.size(); ++i) {
        Checksum sum;
        sum.add(into[i].data(), into[i].size());
        if (sum.value() != chunks_[i].checksum) return fail("chunk " + std::to_string(i) + " has a bad checksum (damaged)");
    }
    // Only a file whose chunks all matched counts as used here; readChunk does not mark it.
    markUsed();
    return true;
}

bool CacheFileReader::removeIfStillThere() const {
    struct stat opened {}, there {};
    if (fd_ < 0 || ::fstat(fd_, &opened) != 0 || ::lstat(path_.c_str(), &there) != 0) return false;
    // Device and inode together identify a file. If another run has renamed a new file to this
    // path, they differ and the new one is kept. lstat looks at the path itself, so a link put
    // there does not pass for its target.
    if (opened.st_dev != there.st_dev || opened.st_ino != there.st_ino) return false;
    return ::unlink(path_.c_str()) == 0;
}

void CacheFileReader::markUsed() const {
    // removeOldCacheFiles keeps the files used last.
    if (fd_ >= 0) ::futimens(fd_, nullptr);
}

}  // namespace engine
