// The desktop host: runs the session's frames in a loop, paced to real time in the
// window and as fast as possible headless.
#include <SDL.h>

#include <algorithm>
#include <exception>
#include <string>

#include "app/run_session.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {

// Real frame time in the window, at most 60 frames a second or the game's target frame
// rate if lower. A frame longer than kMaxFrameTime (a debugger stop, a dragged window)
// counts as kMaxFrameTime, so game-time waits do not jump ahead by seconds.
class FramePacer {
public:
    static constexpr int kMaxFrameRate = 60;
    static constexpr double kMaxFrameTime = 0.25;

    float next(int targetFrameRate) {
        const double frequency = double(SDL_GetPerformanceFrequency());
        const int rate = targetFrameRate > 0 ? std::min(targetFrameRate, kMaxFrameRate) : kMaxFrameRate;
        Uint64 now = SDL_GetPerformanceCounter();
        if (last_ == 0) {
            last_ = now;
            return engine::Time::kFixedStep;
        }
        double elapsed = double(now - last_) / frequency;
        if (double rest = 1.0 / rate - elapsed; rest > 0) {
            SDL_Delay(static_cast<Uint32>(rest * 1000.0));
            now = SDL_GetPerformanceCounter();
            elapsed = double(now - last_) / frequency;
        }
        last_ = now;
        return static_cast<float>(std::min(elapsed, kMaxFrameTime));
    }

private:
    Uint64 last_ = 0;
};

int run(int argc, char** argv) {
    app::RunSession::Start started = app::RunSession::start(argc, argv);
    if (!started.session) return started.exitCode;
    app::RunSession& session = *started.session;
    FramePacer pacer;
    while (session.step(session.headless() ? engine::Time::kFixedStep : pacer.next(session.targetFrameRate()))) {
    }
    return session.finish();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        engine::LogError(std::string("internal error: ") + e.what());
    } catch (...) {
        engine::LogError("internal error: unknown exception");
    }
    return 1;
}
