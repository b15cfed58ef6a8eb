// Input scripts (--script): any bytes are parsed as a script file is. A script either
// parses into commands or is refused with "script:LINE: ..." on one line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/runner/script.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::ScriptParse parsed = engine::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok()) {
        if (!parsed.error.starts_with("script:") || parsed.error.find('\n') != std::string::npos)
            fuzz::fault("not a one-line script error: " + parsed.error);
        if (!parsed.commands.empty()) fuzz::fault("a refused script kept commands");
    }
    for (const engine::ScriptCommand& c : parsed.commands)
        if (c.line < 1) fuzz::fault("a command without its line");
    return 0;
}
