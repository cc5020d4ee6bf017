#pragma once
// The one instance of a type in each world, read through the world running the frame. A static
// `Instance` of this type lets two live worlds (a test beside a run, a world after a world) keep
// their own instances: setting it in one never changes what the other reads.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace engine {

template <class T>
class WorldInstance {
  public:
    /// The instance in the world running the frame; null with no world, or none set there.
    T* get() const {
        World* w = World::CurrentOrNull();
        return w ? in(*w) : nullptr;
    }
    /// The instance in the given world (a component's own, while another world may be current).
    T* in(const World& w) const {
        const Slot* slot = w.Find<Slot>();
        return slot ? slot->instance.get() : nullptr;
    }

    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)
    operator Ref<T>() const {              // NOLINT(google-explicit-constructor)
        World* w = World::CurrentOrNull();
        const Slot* slot = w ? w->Find<Slot>() : nullptr;
        return slot ? slot->instance : Ref<T>();
    }

    /// Sets the instance of `w`; a Ref so that it reads null once the object goes.
    void Set(World& w, Ref<T> instance) { w.Get<Slot>().instance = std::move(instance); }
    /// A component sets itself as its own world's instance.
    WorldInstance& operator=(T* component) {
        if (component) {
            Set(component->world(), Ref<T>(component));
        } else {
            reset();
        }
        return *this;
    }
    /// Clears the instance of the world running the frame.
    void reset() {
        if (World* w = World::CurrentOrNull()) {
            Release(*w, get());
        }
    }
    /// Clears `w`'s instance if it is still `self` (a later instance stays).
    void Release(World& w, const T* self) {
        if (Slot* slot = w.Find<Slot>(); slot && slot->instance.get() == self) {
            slot->instance.reset();
        }
    }

  private:
    struct Slot final : WorldSystem {
        explicit Slot(World& /*world*/) {}
        Ref<T> instance;
    };
};

}  // namespace engine
