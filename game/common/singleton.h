#pragma once
// One registered instance per component type. A second instance created while the
// first still exists logs an error and stays in the scene, fully working but not
// registered; a destroyed instance counts as absent, so the next scene's one
// registers in its turn.
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return instance_.get(); }

    void awake() override {
        if (instance_) {
            engine::LogError("Trying to instantiate a second instance of singleton class " + typeName());
            return;
        }
        instance_ = engine::Handle<T>(static_cast<T*>(this));
    }

    void onDestroy() override {
        if (instance_.get() == this) instance_.reset();
    }

private:
    static inline engine::Handle<T> instance_;
};

}  // namespace game
