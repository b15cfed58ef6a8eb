/*
 * Spawns a program with a filtered copy of our environment and reaps it with wait4, which returns
 * exit status and resource use together. runChild is startChild plus that wait, timed from before
 * the spawn. TempDir ties a folder's life to an object, an empty path_ meaning there is nothing to
 * remove.
 */
#include "tools/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

extern char** environ;

namespace tools {

namespace {

// Without a '=' find gives npos and the whole entry is the key, so "A" and "A=1" match.
std::string keyOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

pid_t startChild(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const std::vector<std::string>& dropped, bool inPath) {
    if (args.empty()) return 0;
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = keyOf(entry);
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& o) { return keyOf(o) == key; });
        const bool drop = std::find(dropped.begin(), dropped.end(), key) != dropped.end();
        if (!replaced && !drop) envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> argv, envp;
    // These pointers borrow from args and envStrings, so neither may change before the spawn; both
    // arrays must end in a null.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = (inPath ? posix_spawnp : posix_spawn)(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number, and pid is unspecified after a failure.
    return rc == 0 ? pid : 0;
}

ChildRun runChild(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::vector<std::string>& dropped) {
    ChildRun r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = startChild(args, env, dropped);
    if (pid == 0) return r;
    r.started = true;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        // A signal handler can interrupt the wait, so EINTR retries; other errors leave started
        // true and ok false.
        if (errno != EINTR) return r;
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peakKiB = usage.ru_maxrss;
    // A child killed by a signal keeps exitCode -1, so ok stays false.
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.ok = r.exitCode == 0;
    return r;
}

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace tools
