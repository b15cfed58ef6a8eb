/*
 * Links a component to its owner's scene and supplies the class numbers and table cells behind
 * remembered casts. Enabling and routine calls go through owner_, so the component must already be
 * attached to an object. Named routines are stored as factories, so each start by name builds a
 * new Routine.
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
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {
// Static storage starts at zero, which componentAs() reads as unknown.
std::atomic<std::int64_t> g_verdicts[kVerdictClasses][kVerdictClasses];
}  // namespace

std::atomic<std::int64_t>* castVerdict(size_t target, size_t componentClass) {
    // Null sends componentAs() to a plain dynamic_cast. This also covers a component whose class
    // slot is still SIZE_MAX.
    if (target >= kVerdictClasses || componentClass >= kVerdictClasses) return nullptr;
    return &g_verdicts[target][componentClass];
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
    // The demangled buffer is malloc'd and ours to free; on failure the mangled name is used and
    // freeing null does nothing.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Cuts after the last "::", so engine::AudioSource becomes AudioSource.
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
