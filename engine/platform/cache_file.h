#pragma once
// Cache files: data the game made and can make again (painted pixels, synthesised
// samples) kept on disk with what it takes to trust it on a later run.
//
// A file holds a key, an index and the data, cut into chunks (one a sprite, one a sound).
// The key says what made the data: the caller's key (a hash of the code that makes it,
// baked in at build time) joined with this machine's C library, whose maths the code
// calls; a file of another key is stale. The index is the caller's own description of
// the chunks (names, sizes), small enough to read whole. A table gives each chunk's
// length and checksum, so a chunk can be read on its own, when first needed, straight
// into the caller's buffer, and checked then. A header names the format and carries the
// lengths and a checksum of itself, the key, the index and the table, so a file that is
// missing, of another key, truncated, grown, of a bad header, index or table, or is not
// a regular file (a link, a folder, a FIFO) is refused at open with a reason, and a chunk
// whose bytes do not match its checksum is refused when read: never trusted, the caller
// makes the data again. Nothing in a file can make a reader allocate more than the limits
// below.
//
// The checksums prove only that the bytes are those that were written, and the key only
// says which code claims to have written them: anyone who can write the file can write
// both. So a file of another user, or one others may write, is refused, and a caller
// whose data matters shows that the data is its own by making it again (art_cache.h
// does, after the start) and comparing it with the index and the chunks' checksums.
//
// Files are written atomically (replaceFileAtomically), so a reader sees an old file or
// a whole new one, and a reader keeps the file it opened even when another run replaces
// it. Several runs may write the same file at once; the last rename wins.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::uint64_t kMaxCacheKeyBytes = 4096;
inline constexpr std::uint64_t kMaxCacheIndexBytes = 4u << 20;
inline constexpr std::uint64_t kMaxCacheChunks = 1u << 16;
inline constexpr std::uint64_t kMaxCacheDataBytes = 512u << 20;

// The checksum a cache file keeps of a chunk of these bytes.
std::uint64_t cacheChecksum(std::span<const std::uint8_t> bytes);

// FOLDER/KIND-<16 hex digits of the key>.cache: one file a kind and key, so builds of
// different code (or compilers) on one machine do not overwrite each other's.
std::filesystem::path cacheFilePath(const std::filesystem::path& folder, std::string_view kind, std::string_view key);

// Removes the files of KIND in FOLDER but the `keep` used last (a read counts as a use),
// so the folder does not grow with every change of the code, the temp files of writers
// killed mid-write an hour or more ago, and the notes FILE.cache.proof of files gone. Errors are ignored: the files are only a
// cache.
void removeOldCacheFiles(const std::filesystem::path& folder, std::string_view kind, int keep);

// Writes KEY, INDEX, the chunks' table and the chunks one after another. Empty on
// success, else what failed (the old file, if any, is kept).
std::string writeCacheFile(const std::filesystem::path& path, std::string_view key, std::string_view index,
                           std::span<const std::span<const std::uint8_t>> data);

// Safe to share between threads once open() has returned: reads use no file position.
class CacheFileReader {
public:
    CacheFileReader() = default;
    ~CacheFileReader();
    CacheFileReader(const CacheFileReader&) = delete;
    CacheFileReader& operator=(const CacheFileReader&) = delete;

    // Opens PATH and checks everything but the chunks' bytes: a regular file reached
    // without a link, of this user and writable by no one else, the format, the key, the checksum of header, index and table, and
    // a size that is exactly what they say. False, with problem() saying why, otherwise.
    bool open(const std::filesystem::path& path, std::string_view key);
    bool missing() const { return missing_; }  // open() failed because there is no file
    const std::filesystem::path& path() const { return path_; }
    const std::string& index() const { return index_; }
    size_t chunks() const { return chunks_.size(); }
    std::uint64_t chunkBytes(size_t chunk) const { return chunks_.at(chunk).bytes; }
    // What the table says chunk's bytes sum to (cacheChecksum): with the index, all it takes
    // to compare the file with data made again, without reading the chunks.
    std::uint64_t chunkChecksum(size_t chunk) const { return chunks_.at(chunk).checksum; }
    std::uint64_t dataBytes() const { return dataBytes_; }
    // The checksum of header, key, index and table, which holds every chunk's checksum: a
    // name of what the file holds, to remember that a file was shown right.
    std::uint64_t contentChecksum() const { return headSum_; }

    // Reads one chunk into a buffer of exactly its size and checks its checksum. False
    // when it cannot be read or does not match (the buffer then holds nothing to use),
    // with the reason in `problem` when given.
    bool readChunk(size_t chunk, std::span<std::uint8_t> into, std::string* problem = nullptr) const;
    // Reads every chunk, in order, into buffers of exactly their sizes, in as few calls
    // as the system allows, and checks them all.
    bool readAll(std::span<const std::span<std::uint8_t>> into);

    const std::string& problem() const { return problem_; }
    // Counts the file as used now (removeOldCacheFiles keeps the files used last).
    void markUsed() const;
    // Removes the file found wrong, unless path() already names another one (a run that
    // wrote it anew since): true when it was removed.
    bool removeIfStillThere() const;

private:
    struct Chunk {
        std::uint64_t offset = 0, bytes = 0, checksum = 0;
    };
    bool fail(std::string why);

    int fd_ = -1;
    std::filesystem::path path_;
    std::string index_;
    std::vector<Chunk> chunks_;
    std::uint64_t dataBytes_ = 0, headSum_ = 0;
    bool missing_ = false;
    std::string problem_;
};

}  // namespace engine
