#pragma once
// Base of the UI elements that draw (images, texts). Only graphics with raycastTarget take
// touches; the event system finds them by their screen rectangle.

#include "engine/math/Color.h"
#include "engine/time/TweenTargets.h"
#include "engine/ui/UiNode.h"

namespace engine {

class RectTransform;

class Graphic : public UiNode, public IFadeTarget, public IColorTarget {
  public:
    Color color = Color::White();  ///< alpha is the element's own opacity
    bool raycastTarget = true;

    /// The RectTransform beside this graphic, or null.
    RectTransform* rectTransform() const;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    const Object* TweenOwner() const override { return this; }

    Kind uiKind() const override { return Kind::Graphic; }
};

}  // namespace engine
