#pragma once
// Component type name -> factory + field table, for the content loader and for copies.
// Each engine service and the game register their types explicitly (no static-init magic):
//   void RegisterPhysicsComponents(ComponentRegistry& r) { r.Register<BoxCollider>(); ... }
// A type's content name is its `TypeName`, written once beside the type.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"

namespace engine {

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    /// Adds a new component of this type to `go` without running its callbacks (the loader
    /// builds with constructing objects) — or with them, on a live object.
    std::function<Component*(GameObject& go)> add;
    /// The component as the `owner` its field table reads and copies (T*, which need not share
    /// the Component base's address).
    void* (*self)(Component* c) = nullptr;
    const std::vector<FieldInfo>* fields = nullptr;
};

class ComponentRegistry {
  public:
    /// The process-wide registry (types are the same for every world).
    static ComponentRegistry& Instance();

    /// Registers `T` under its `TypeName`. Registering the same name and type again changes
    /// nothing, so every setup function may run once per world.
    template <class T>
    requires requires { T::TypeName; }
    void Register() {
        std::string name(T::TypeName);
        if (const ComponentType* known = Find(name); known && known->type == std::type_index(typeid(T))) {
            return;
        }
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->type = std::type_index(typeid(T));
        const std::string* stored = &type->name;
        type->add = [stored](GameObject& go) -> Component* {
            return go.AddComponentInstance(std::make_unique<T>(), stored, ExecutionOrderOf<T>(),
                                           StagesOf<T>());
        };
        type->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        type->fields = &FieldTableOf<T>();
        _byType[type->type] = type.get();
        auto& slot = _byName[std::move(name)];
        // Live components keep pointing at their type's name: a replaced entry is kept.
        if (slot) {
            _replaced.push_back(std::move(slot));
        }
        slot = std::move(type);
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;

  private:
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> _byName;
    std::unordered_map<std::type_index, const ComponentType*> _byType;
    std::vector<std::unique_ptr<ComponentType>> _replaced;
};

}  // namespace engine
