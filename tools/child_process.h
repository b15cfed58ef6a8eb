#pragma once
// Running another program from a tool: its arguments as a list (no shell, so no path or
// name can change what is run), its output to /dev/null, and what it cost. Also a fresh
// private folder under the system's temp folder, removed with everything in it.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct ChildRun {
    bool started = false;
    bool ok = false;       // exited by itself with status 0
    int exitCode = -1;     // the status it exited with; -1 when it did not exit by itself
    double wallSeconds = 0;
    long peakKiB = 0;      // its peak resident memory
};

// Starts args[0] with args and its output to /dev/null, with our environment minus the
// variables named in `dropped`, plus `env` ("KEY=value", replacing ours of the same KEY);
// args[0] is a path, or with `inPath` a program looked up in PATH (one of the system's).
// Its pid, or 0 when it could not start; the caller waits for it.
pid_t startChild(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                 const std::vector<std::string>& dropped = {}, bool inPath = false);

// Starts args[0] (a path, not looked up in PATH) as startChild does and waits for it.
ChildRun runChild(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                  const std::vector<std::string>& dropped = {});

// mkdtemp under the temp folder: "<prefix>.XXXXXX", made with mode 0700.
class TempDir {
public:
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tools
