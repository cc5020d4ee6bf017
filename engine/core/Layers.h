#pragma once
// 32 named physics layers and masks built from names.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
  public:
    static constexpr int Count = 32;
    static constexpr int IgnoreRaycast = 2;  ///< never hit by any query

    Layers();  ///< the standard names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"
    void SetName(int layer, std::string name);
    const std::string& Name(int layer) const;
    /// -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    /// Bit set of the named layers; unknown names add nothing.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

  private:
    std::array<std::string, Count> _names;
};

/// Facade over the layers of the world running the frame.
struct LayerMask {
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
