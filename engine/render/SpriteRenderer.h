#pragma once
// A sprite drawn in the world at the transform, `size` world units wide and high; a billboard
// always faces the camera.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Fields.h"
#include "engine/time/TweenTargets.h"

namespace engine {

class SpriteRenderer final : public Component, public IFadeTarget, public IColorTarget {
  public:
    static constexpr const char* TypeName = "SpriteRenderer";

    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();  ///< alpha is the opacity
    Vector2 size{1, 1};            ///< world units
    bool billboard = false;

    static void Describe(Fields<SpriteRenderer>& f) {
        f.Add("sprite", &SpriteRenderer::sprite)
            .Add("color", &SpriteRenderer::color)
            .Add("size", &SpriteRenderer::size)
            .Add("billboard", &SpriteRenderer::billboard);
    }

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    const Object* TweenOwner() const override { return this; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
