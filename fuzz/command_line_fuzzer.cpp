// The command line: the input split at NUL bytes is the argument list, parsed against
// the game's numbered scenes and against a list with named scenes. Either the options
// come back or one error naming the argument; the usage text is made too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene_list.h"
#include "engine/runner/command_line.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const engine::SceneList* scenes = [] {
        auto* list = new engine::SceneList();
        for (const char* name : {"Home", "LevelMap", "Level1", "Level2", "Demo"}) list->add(name, [](engine::Scene&) {});
        return list;
    }();
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(data[i]);
    }
    for (const engine::CommandLineParse& parsed :
         {engine::CommandLine::parse(args, 83), engine::CommandLine::parse(args, *scenes)}) {
        if (parsed.options.has_value() == !parsed.error.empty())
            fuzz::fault("options and an error, or neither: " + parsed.error);
    }
    std::vector<const char*> argv{"velmora"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    engine::CommandLine::parse(static_cast<int>(argv.size()), argv.data(), *scenes);
    (void)engine::CommandLine::usage(args[0]);
    return 0;
}
