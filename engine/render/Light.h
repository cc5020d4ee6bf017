#pragma once
// A light source. Position and direction (+Z) come from the transform.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/LightType.h"
#include "engine/serial/Fields.h"
#include "engine/time/TweenTargets.h"

namespace engine {

class Light final : public Component, public IColorTarget {
  public:
    static constexpr const char* TypeName = "Light";

    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;      ///< world units (point and spot)
    float spotAngle = 30.0f;  ///< full cone angle, degrees (spot)

    static void Describe(Fields<Light>& f) {
        f.Add("type", &Light::type)
            .Add("color", &Light::color)
            .Add("intensity", &Light::intensity)
            .Add("range", &Light::range)
            .Add("spotAngle", &Light::spotAngle);
    }

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    const Object* TweenOwner() const override { return this; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
