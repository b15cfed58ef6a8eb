// The game's content readers other than levels: the first byte picks services.json,
// store.json or menus.json, the rest is the file. Each reader either returns its content
// or throws its own error type with one line naming the file; anything else escaping
// (a JSON exception, a bad cast) ends the run as a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_folder.h"
#include "game/menus/menu_content.h"
#include "game/services/services_config.h"

namespace {

template <class Error, class Parse>
void refusedInOneLine(Parse parse, std::string_view text, const std::string& source) {
    try {
        parse(text, source);
    } catch (const Error& e) {
        const std::string what = e.what();
        if (!what.starts_with(source) || what.find('\n') != std::string::npos)
            fuzz::fault("not one line naming the file: " + what);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            refusedInOneLine<game::ServicesConfigError>(game::parseServicesConfig, text, "services.json");
            break;
        case 1: refusedInOneLine<game::MenuContentError>(game::parseStoreContent, text, "store.json"); break;
        default: refusedInOneLine<game::MenuContentError>(game::parseMenusContent, text, "menus.json"); break;
    }
    return 0;
}
