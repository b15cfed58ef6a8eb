#pragma once
// What the harnesses that read real files share: a folder of this process's own (in
// /dev/shm where there is one, so the stores' fsyncs cost nothing), emptied before each
// input, and the input written into it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline std::filesystem::path freshFolder(const std::string& name) {
    namespace fs = std::filesystem;
    // Removed again when the process ends normally (a crash leaves it for a look).
    static const struct Root {
        fs::path path;
        Root() {
            std::error_code ec;
            const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
            path = base / ("velmora-fuzz-" + std::to_string(::getpid()));
        }
        ~Root() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } root;
    const fs::path dir = root.path / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

inline void writeInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A fault the sanitizers cannot see (a value lost in a round trip): stop as a crash does,
// so the input is kept as a reproducer.
[[noreturn]] inline void fault(const std::string& what) {
    std::fprintf(stderr, "fuzz fault: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz
