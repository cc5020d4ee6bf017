#pragma once
// Surface description a renderer draws with: colours, an optional texture and named float
// properties ("_Transparency", ...). Content materials are shared assets (never written);
// MeshRenderer::material() hands out a private copy for changes at run time.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Sprite;

class Material {
  public:
    std::string name;
    Color color = Color::White();
    Color emissionColor = Color::Black();
    /// Drawn with blending (colour alpha and "_Transparency" count).
    bool transparent = false;
    std::shared_ptr<const Sprite> texture;

    void SetFloat(std::string_view property, float value);
    /// The value, or `fallback` when the property was never set.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasProperty(std::string_view property) const;
    const std::vector<std::pair<std::string, float>>& floats() const { return _floats; }

    /// White, opaque, no properties: what a renderer without a material draws with.
    static const std::shared_ptr<const Material>& Default();

  private:
    std::vector<std::pair<std::string, float>> _floats;  // few per material: a list beats a map
};

/// Registers the content loader of materials (JSON: name, color, emissionColor, transparent,
/// texture, floats {"_Transparency": 1}).
void RegisterMaterialLoader();

}  // namespace engine
