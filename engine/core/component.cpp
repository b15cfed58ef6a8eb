/*
 * Passes a component's requests on to its owner object and that object's scene, and keeps the
 * per-thread tables that componentAs reads. Class slots index both levels of those tables: target
 * class first, then the component's own class. Calls that go through owner_ need the component to
 * be attached to an object, since owner_ starts null.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

size_t newClassSlot() {
    // Relaxed order is enough: callers need distinct numbers, and no other data is published
    // through the counter.
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {

// A plain bool has no destructor, so it can still be read after this thread's Verdicts is
// destroyed; componentAs then falls back to dynamic_cast.
thread_local bool t_verdictsGone = false;

// Room for this many classes from the start, so a class met for the first time in play (a
// shard's collider meeting a list of renderables) costs no allocation.
constexpr size_t kClassRoom = 128;

struct Verdicts {
    Verdicts() { byTarget.reserve(kClassRoom); }
    ~Verdicts() { t_verdictsGone = true; }
    std::vector<std::vector<CastVerdict>> byTarget;
};

}  // namespace

std::vector<CastVerdict>* castVerdicts(size_t target) {
    if (t_verdictsGone) return nullptr;
    thread_local Verdicts verdicts;
    // Growing the outer table may move its rows, so use a returned row before asking for another
    // target.
    if (target >= verdicts.byTarget.size()) verdicts.byTarget.resize(target + 1);
    std::vector<CastVerdict>& row = verdicts.byTarget[target];
    if (row.capacity() == 0) row.reserve(kClassRoom);
    return &row;
}

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

void Component::setEnabled(bool on) { owner_->scene().setEnabled(*this, on); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::StartCoroutine(Routine routine) { scene().routines().start(*this, std::move(routine)); }

bool Component::StartCoroutine(const std::string& name) {
    auto it = namedRoutines_.find(name);
    if (it == namedRoutines_.end()) {
        LogError("no routine named " + name + " on " + typeName());
        return false;
    }
    StartCoroutine(it->second());
    return true;
}

void Component::StopAllCoroutines() { scene().routines().stopAll(*this); }

int Component::runningRoutines() const { return scene().routines().countFor(*this); }

void Component::registerRoutine(const std::string& name, std::function<Routine()> make) {
    namedRoutines_[name] = std::move(make);
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates with malloc; on failure the pointer is null, which free accepts.
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
