/*
 * Keeps a fixed table of layer names and turns names into indices and bit masks. Lookups scan the
 * table upwards from index 0, and mask building uses the same lookup, so a name shared by two
 * layers resolves to the lower one in both. The static facade forwards its calls to the table of
 * the current world.
 */
#include "engine/core/Layers.h"

#include "engine/core/World.h"

namespace engine {

Layers::Layers() {
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < Count) {
        _names[static_cast<size_t>(layer)] = std::move(name);
    }
}

const std::string& Layers::Name(int layer) const {
    static const std::string empty;
    return layer >= 0 && layer < Count ? _names[static_cast<size_t>(layer)] : empty;
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them, slot 3 after construction.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < Count; ++i) {
        if (_names[static_cast<size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) {
            // "Default" is 0 and "UI" is 5, so together they give 1 + 32 = 33.
            mask |= 1u << l;
        }
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    return World::Current().layers().NameToLayer(name);
}
std::string LayerMask::LayerToName(int layer) {
    return World::Current().layers().Name(layer);
}
std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return World::Current().layers().GetMask(names);
}

}  // namespace engine
