// The preference store: any bytes as prefs.json are opened (a broken file is kept aside
// and the store starts on defaults), then saved and opened again. What the store held
// must come back exactly: a value lost or changed on the way through the file is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/pref_store.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::LogBook::setEcho(false), true);
    (void)quiet;
    const std::filesystem::path dir = fuzz::freshFolder("prefs");
    fuzz::writeInput(dir / "prefs.json", data, size);
    engine::LogBook::clear();
    auto held = [&] {
        engine::PrefStore store;
        if (!store.open(dir)) fuzz::fault("a regular prefs.json did not open");
        auto values = store.dump();
        // A change, so the flush really writes the file.
        store.setInt("fuzz.saved", 1);
        if (!store.flush()) fuzz::fault("the save failed");
        return values;
    }();
    engine::LogBook::clear();
    engine::PrefStore again;
    if (!again.open(dir)) fuzz::fault("the saved file did not open");
    if (!engine::LogBook::lines().empty()) fuzz::fault("the saved file did not read back: " + engine::LogBook::lines()[0].text);
    auto back = again.dump();
    auto notMarker = [](const auto& entry) { return entry.first == "fuzz.saved"; };
    std::erase_if(back, notMarker);
    std::erase_if(held, notMarker);
    if (back != held) fuzz::fault("the values read back differ from those saved");
    return 0;
}
