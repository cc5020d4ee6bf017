#pragma once
// Guarded scene-component singleton: the first instance wins, a later duplicate destroys its
// own object. Instance reads null once the instance is destroyed (never a dangling pointer).

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/serial/FieldsFwd.h"

template <class T>
class SingletonBehaviour : public engine::Component {
  public:
    static inline engine::Ref<T> Instance;

    /// When true the instance survives scene loads.
    bool _keepAcrossScenes = false;

    void Awake() override {
        if (T* existing = Instance.get(); existing && existing != static_cast<T*>(this)) {
            engine::log::Warn("Duplicate subclass of type " + std::string(T::TypeName) + "! eliminating " +
                              gameObject().name() + " while preserving " + existing->gameObject().name());
            world().Destroy(&gameObject());
            return;
        }
        Instance = engine::Ref<T>(static_cast<T*>(this));
        if (_keepAcrossScenes) world().DontDestroyOnLoad(gameObject());
    }

    void OnDestroy() override {
        if (Instance.get() == static_cast<T*>(this)) Instance.reset();
    }

  protected:
    /// The base's own field, for the derived type's Describe (so content can set it).
    static void DescribeSingleton(engine::Fields<T>& f) {
        f.template Add<bool>("_keepAcrossScenes", &T::_keepAcrossScenes);
    }
};
