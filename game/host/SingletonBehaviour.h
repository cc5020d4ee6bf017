#pragma once
// Guarded scene-component singleton: the first instance in a world wins, a later duplicate in
// that world destroys its own object. Instance reads the instance of the world running the
// frame, and null once it is destroyed (never a dangling pointer).

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/core/WorldInstance.h"
#include "engine/serial/FieldsFwd.h"

template <class T>
class SingletonBehaviour : public engine::Component {
  public:
    static inline engine::WorldInstance<T> Instance;

    /// When true the instance survives scene loads.
    bool _keepAcrossScenes = false;

    void Awake() override {
        if (T* existing = Instance.in(world()); existing && existing != static_cast<T*>(this)) {
            engine::log::Warn("Duplicate subclass of type " + std::string(T::TypeName) + "! eliminating " +
                              gameObject().name() + " while preserving " + existing->gameObject().name());
            world().Destroy(&gameObject());
            return;
        }
        Instance = static_cast<T*>(this);
        if (_keepAcrossScenes) world().DontDestroyOnLoad(gameObject());
    }

    void OnDestroy() override { Instance.Release(world(), static_cast<T*>(this)); }

  protected:
    /// The base's own field, for the derived type's Describe (so content can set it).
    static void DescribeSingleton(engine::Fields<T>& f) {
        f.template Add<bool>("_keepAcrossScenes", &T::_keepAcrossScenes);
    }
};
