// Frames free of allocation, counted from outside: stored solutions played headless as
// the game binary plays them (the app's own run session: saves to a data folder, the ad
// banner, the game services, the sound player), while the heap counter linked into this
// program counts every heap call of the process, ours and every library's.
//
// Held, on the frame loop's thread:
// - a frame at rest or with a ball in flight allocates nothing;
// - a frame that breaks something (makes shards or a balloon's burst) allocates
//   only the new objects' own storage, told by its lifetime: no block it allocates is
//   freed within the frame (no temporaries), and every one is freed once those objects
//   are destroyed (so nothing went to lists of the scene, the physics world or older
//   objects, or to caches). Nothing in the game marks its allocations for this. Box2D
//   keeps the nodes of its proxy tree in a pool of its own that grows to the most
//   bodies a run has had; blocks of that pool made for the new bodies are theirs and
//   counted apart (Box2D's code on the allocation's stack).
// Not held: a level's first frame (its start hooks build the objects of play), the
// frames of a level clear (the clear panel, the score report), a frame that builds a
// screen (a canvas: the ad banner's first showing) and a frame that saves (hands the
// preferences to the writer, or takes its result back: a shot counted, a tip seen).
// Frames only waiting on a save are held.
//
// VELMORA_TRACE_FRAME_ALLOCATIONS=1 prints a backtrace of every allocation in the run's
// frames, each frame's marked by a line after its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "app/run_session.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "game/common/tags.h"
#include "game/level/game_manager.h"
#include "game/objects/balloon_hit.h"
#include "game/scenes/game_content.h"
#include "game/sling/skull.h"
#include "tests/tools/heap_counter.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { First, Rest, Flight, Break, Clear, Screen, Save };
const char* kindName(Kind k) {
    switch (k) {
        case Kind::Save: return "a save";
        case Kind::Screen: return "a screen built";
        case Kind::First: return "the level's first";
        case Kind::Rest: return "at rest";
        case Kind::Flight: return "in flight";
        case Kind::Break: return "a break";
        case Kind::Clear: return "the clear";
    }
    return "?";
}

struct Frame {
    long number = 0;
    Kind kind = Kind::Rest;
    heap_counter::Counts main, other;
    size_t freedInFrame = 0;  // a break's blocks freed before the frame ended
};

struct Play {
    std::vector<Frame> frames;
    size_t breakBlocks = 0;     // blocks allocated in break frames
    size_t breakBlocksHeld = 0;  // of those, still held once the new objects are gone
    size_t heldByBox2d = 0;      // of those, Box2D's own pools grown for the new bodies
    size_t untracked = 0;
    bool cleared = false;
};

std::string solutionFile(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    return (game::contentFolder() / "solutions" / name).string();
}

bool ballOut(const engine::Scene& scene) {
    const game::Skull* ball = scene.findObjectOfType<game::Skull>();
    return ball && ball->isBallThrown;
}

int balloonsUp(const engine::Scene& scene) {
    int n = 0;
    scene.forEachOfType<game::BalloonHit>([&n](game::BalloonHit* b) {
        n += !b->gameObject().isBeingDestroyed();
        return true;
    });
    return n;
}

int clearEntries(const engine::Scene& scene) {
    const game::GameManager* gm = scene.findObjectOfType<game::GameManager>();
    return gm ? gm->clear.lvc : 0;
}

// Plays level `level`'s stored solution and `restFrames` more, as `velmora --headless
// --scene N+1 --script levelNN.txt --data-dir DIR` does.
Play play(int level, int restFrames) {
    Play out;
    const fs::path data = fs::path(::testing::TempDir()) /
                          ("frame_allocations_" + std::to_string(::getpid()) + "_" + std::to_string(level));
    fs::remove_all(data);
    const std::string scene = std::to_string(level + 1), script = solutionFile(level), dir = data.string();
    const char* argv[] = {"velmora", "--headless", "--scene", scene.c_str(), "--script", script.c_str(),
                          "--data-dir", dir.c_str(), "--frames", "1000000"};
    app::RunSession::Start started = app::RunSession::start(int(std::size(argv)), argv);
    if (!started.session) {
        ADD_FAILURE() << "level " << level << " does not start (exit code " << started.exitCode << ")";
        return out;
    }
    app::RunSession& session = *started.session;
    engine::Scene& s = session.engine().scene();
    const bool trace = std::getenv("VELMORA_TRACE_FRAME_ALLOCATIONS") != nullptr;
    std::vector<engine::Handle<engine::GameObject>> made;
    out.frames.reserve(1 << 14);
    heap_counter::markMainThread();
    heap_counter::forgetTracked();
    heap_counter::followLibrary(reinterpret_cast<const void*>(&b2Alloc_Default));
    for (int rest = restFrames; rest > 0;) {
        if (session.scriptDone()) --rest;
        Frame f;
        f.number = long(session.engine().time().frameCount) + 1;
        const bool flyingBefore = ballOut(s);
        const uint64_t objectsBefore = s.objectsMade();
        const int entriesBefore = clearEntries(s), balloonsBefore = balloonsUp(s);
        const uint64_t savesBefore = session.prefs().savesHandedOver();
        const bool savingBefore = session.prefs().saving();
        const size_t freedBefore = heap_counter::trackedFreedWhileRecording();

        heap_counter::traceMainThread(trace);
        heap_counter::startFrame();
        heap_counter::record(true);
        const heap_counter::Counts main = heap_counter::mainThread(), other = heap_counter::otherThreads();
        const bool stepped = session.step(engine::Time::kFixedStep);
        f.main = heap_counter::mainThread() - main;
        f.other = heap_counter::otherThreads() - other;
        heap_counter::record(false);
        heap_counter::traceMainThread(false);
        if (!stepped) break;

        // The objects made in the frame are the last of the scene's, in creation order.
        const uint64_t newObjects = s.objectsMade() - objectsBefore;
        const auto& objects = s.objects();
        const size_t n = std::min<size_t>(newObjects, objects.size());
        bool broke = balloonsUp(s) < balloonsBefore, screen = false;
        for (size_t i = objects.size() - n; i < objects.size(); ++i) {
            const engine::GameObject& o = *objects[i];
            broke |= o.compareTag(game::tags::shard());
            screen |= o.getComponent<engine::ui::Canvas>() != nullptr;
        }
        if (out.frames.empty()) f.kind = Kind::First;
        else if (clearEntries(s) != entriesBefore) f.kind = Kind::Clear;
        else if (session.prefs().savesHandedOver() != savesBefore || (savingBefore && !session.prefs().saving()))
            f.kind = Kind::Save;
        else if (screen) f.kind = Kind::Screen;
        else if (broke) f.kind = Kind::Break;
        else if ((flyingBefore || ballOut(s)) && entriesBefore == 0) f.kind = Kind::Flight;
        if (trace && f.main.allocations)
            std::fprintf(stderr, "=== the allocations above: level %d frame %ld, %s\n", level, f.number,
                         kindName(f.kind));
        // Every break's objects go at the end (a later break's shards hold handles to the
        // earlier ones), also those of a break in a frame that is held to nothing (a save).
        if (broke)
            for (size_t i = objects.size() - n; i < objects.size(); ++i) made.emplace_back(objects[i].get());
        if (f.kind == Kind::Break) {
            f.freedInFrame = heap_counter::trackedFreedWhileRecording() - freedBefore;
            out.breakBlocks += f.main.allocations;
        } else {
            // Only a break's blocks are followed to their end.
            heap_counter::forgetFrame();
        }
        out.frames.push_back(f);
    }
    out.cleared = clearEntries(s) > 0;
    // The break's objects go, and with them every block that was theirs.
    for (auto& h : made)
        if (engine::GameObject* o = h.get()) s.destroy(o);
    made.clear();  // the handles' own share of the objects' anchors
    // Two frames: the destroys at the end of the first, and the contact ends the physics
    // world queued for the colliders that went (holding handles to them) delivered in
    // the second.
    session.step(engine::Time::kFixedStep);
    session.step(engine::Time::kFixedStep);
    out.heldByBox2d = heap_counter::trackedLiveFromLibrary();
    out.breakBlocksHeld = heap_counter::trackedLive() - out.heldByBox2d;
    if (trace) heap_counter::printTracked();
    out.untracked = heap_counter::overflowed();
    session.finish();
    started.session.reset();  // its save writer done
    std::error_code ec;
    fs::remove_all(data, ec);
    return out;
}

class StoredSolution : public ::testing::TestWithParam<int> {};

TEST_P(StoredSolution, FramesAllocateNothingButABreaksNewObjects) {
    const int level = GetParam();
    const Play p = play(level, 120);
    ASSERT_FALSE(p.frames.empty());
    EXPECT_TRUE(p.cleared) << "the stored solution no longer clears level " << level;

    std::ostringstream faults;
    size_t counts[7] = {}, faulty = 0, heldAllocations = 0;
    for (const Frame& f : p.frames) {
        ++counts[int(f.kind)];
        const bool held = f.kind == Kind::Rest || f.kind == Kind::Flight;
        if (held) heldAllocations += f.main.allocations;
        std::string why;
        if (held && f.main.allocations > 0) why = std::to_string(f.main.allocations) + " allocations";
        if (f.kind == Kind::Break && f.freedInFrame > 0)
            why = std::to_string(f.freedInFrame) + " of its " + std::to_string(f.main.allocations) +
                  " blocks freed within the frame (temporaries, or a list moved to a bigger one)";
        if (why.empty()) continue;
        if (++faulty <= 8) faults << "\n  frame " << f.number << " (" << kindName(f.kind) << "): " << why;
    }
    const size_t heldFrames = counts[int(Kind::Rest)] + counts[int(Kind::Flight)];
    EXPECT_EQ(faulty, 0u) << "level " << level << ": " << faulty << " frames allocate what they should not ("
                          << heldAllocations << " allocations in " << heldFrames << " frames at rest or in flight):"
                          << faults.str()
                          << "\n  (VELMORA_TRACE_FRAME_ALLOCATIONS=1 prints where each allocation comes from)";
    EXPECT_EQ(p.breakBlocksHeld, 0u)
        << "level " << level << ": of the " << p.breakBlocks << " blocks its breaks allocated, " << p.breakBlocksHeld
        << " are still held after the objects they made are destroyed: not the new objects' own storage "
           "(a list of the scene, the physics world or an older object grew, or a cache filled)";
    EXPECT_EQ(p.untracked, 0u) << "more blocks than the counter follows";
    std::printf("level %d: frames %zu first, %zu at rest, %zu in flight, %zu breaks (%zu blocks, %zu of them Box2D's "
                "pools grown for the new bodies), %zu of the clear, %zu building a screen, %zu saving\n",
                level, counts[int(Kind::First)], counts[int(Kind::Rest)], counts[int(Kind::Flight)],
                counts[int(Kind::Break)], p.breakBlocks, p.heldByBox2d, counts[int(Kind::Clear)],
                counts[int(Kind::Screen)], counts[int(Kind::Save)]);
}

// One level of each kind of piece the levels use (level 80 holds nearly all of them).
INSTANTIATE_TEST_SUITE_P(Levels, StoredSolution, ::testing::Values(1, 5, 11, 12, 21, 31, 41, 80),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "level%02d", info.param);
                             return std::string(name);
                         });

}  // namespace
