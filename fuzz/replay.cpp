// Replays files through a harness's entry function without a fuzzing engine, so the
// normal test suite (any compiler, with or without sanitizers) runs every committed corpus
// file and every reproducer ever found: a regression crashes, aborts or trips a sanitizer
// here and fails CTest.
//
//   fuzz_replay_NAME PATH...   each PATH a file or a folder of files (a missing folder is
//                              an empty one: no reproducer found yet)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional in a harness: its one-time setup, as libFuzzer calls it before any input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            for (const auto& e : fs::directory_iterator(path))
                if (e.is_regular_file() && !e.path().filename().string().starts_with(".")) files.push_back(e.path());
        } else if (fs::exists(path, ec)) {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.c_str(), bytes.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "replayed %zu files\n", files.size());
    return files.empty() ? 1 : 0;  // a corpus that went missing is a fault too
}
