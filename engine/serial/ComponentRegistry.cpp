/*
 * Looks up component types by content name or C++ type, giving null for unknown ones.
 */
#include "engine/serial/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    // The map hashes std::string keys only, so the view is copied for the lookup.
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

}  // namespace engine
