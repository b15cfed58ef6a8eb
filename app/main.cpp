/*
 * Hands the arguments to app::run and turns an exception that escapes it into a log line and exit
 * code 1.
 */
#include <cstdio>
#include <exception>

#include "app/run.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
    try {
        return app::run(argc, argv);
    } catch (const std::exception& e) {
        engine::LogError(std::string("internal error: ") + e.what());
    } catch (...) {
        engine::LogError("internal error: unknown exception");
    }
    return 1;
}
