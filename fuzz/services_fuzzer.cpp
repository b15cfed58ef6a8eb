// The game services' own file (services.json beside the preferences): any bytes are
// opened as the simulated client opens them at start-up. Either the file loads, or it is
// kept aside with one error line and the service starts empty; never both, never neither.
#include <cstddef>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/sdk/game_services.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine* engine = [] {
        engine::LogBook::setEcho(false);
        return new engine::Engine();
    }();
    const std::filesystem::path dir = fuzz::freshFolder("services");
    fuzz::writeInput(dir / "services.json", data, size);
    engine::LogBook::clear();
    engine::GameServices services(*engine);
    if (!services.open(dir)) fuzz::fault("a regular services.json did not open");
    const bool keptAside = !std::filesystem::exists(dir / "services.json");
    const size_t errors = engine::LogBook::lines().size();
    if (keptAside != (errors == 1)) fuzz::fault("kept aside and the log disagree");
    return 0;
}
