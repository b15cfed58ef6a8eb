#pragma once
// Cache files: data the game made and can make again (painted pixels, synthesised
// samples) kept on disk with what it takes to trust it on a later run.
//
// A file holds a key, an index and the data. The key says what made the data: the caller's
// key (a hash of the code that makes it, baked in at build time) joined with this
// machine's C library, whose maths the code calls; a file of another key is stale. The
// index is the caller's own description of the data (names, sizes), small enough to read
// whole; the data is read straight into the caller's buffers in one call. A header names
// the format and carries the lengths and checksums of all three, so a file that is
// missing, of another key, truncated, grown, of a bad header or a bad checksum, or is not
// a regular file (a link, a folder, a FIFO) is refused with a reason and never trusted:
// the caller makes the data again and writes a fresh file. Nothing in a file can make a
// reader allocate more than the limits below.
//
// Files are written atomically (replaceFileAtomically), so a reader sees an old file or
// a whole new one. Several runs may write the same file at once; the last rename wins.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::uint64_t kMaxCacheKeyBytes = 4096;
inline constexpr std::uint64_t kMaxCacheIndexBytes = 4u << 20;
inline constexpr std::uint64_t kMaxCacheDataBytes = 512u << 20;

// FOLDER/KIND-<16 hex digits of the key>.cache: one file a kind and key, so builds of
// different code (or compilers) on one machine do not overwrite each other's.
std::filesystem::path cacheFilePath(const std::filesystem::path& folder, std::string_view kind, std::string_view key);

// Removes the files of KIND in FOLDER but the `keep` used last (a read counts as a use),
// so the folder does not grow with every change of the code. Errors are ignored: the
// files are only a cache.
void removeOldCacheFiles(const std::filesystem::path& folder, std::string_view kind, int keep);

// Writes KEY, INDEX and the chunks of data one after another (the data is their
// concatenation). Empty on success, else what failed (the old file, if any, is kept).
std::string writeCacheFile(const std::filesystem::path& path, std::string_view key, std::string_view index,
                           std::span<const std::span<const std::uint8_t>> data);

class CacheFileReader {
public:
    CacheFileReader() = default;
    ~CacheFileReader();
    CacheFileReader(const CacheFileReader&) = delete;
    CacheFileReader& operator=(const CacheFileReader&) = delete;

    // Opens PATH and checks everything but the data's checksum: a regular file reached
    // without a link, the format, the key, the index's checksum and a size that is
    // exactly what the header says. False, with problem() saying why, otherwise.
    bool open(const std::filesystem::path& path, std::string_view key);
    bool missing() const { return missing_; }  // open() failed because there is no file
    const std::string& index() const { return index_; }
    std::uint64_t dataBytes() const { return dataBytes_; }

    // Reads the whole data into the buffers given, in order, which must add up to
    // dataBytes(), and checks its checksum. False, with problem(), when the file cannot
    // be read or does not match (the buffers then hold nothing to use).
    bool readData(std::span<const std::span<std::uint8_t>> into);

    const std::string& problem() const { return problem_; }

private:
    bool fail(std::string why);

    int fd_ = -1;
    std::filesystem::path path_;
    std::string index_;
    std::uint64_t dataOffset_ = 0, dataBytes_ = 0, dataChecksum_ = 0;
    bool missing_ = false;
    std::string problem_;
};

}  // namespace engine
