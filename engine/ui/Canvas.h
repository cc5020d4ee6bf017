#pragma once
// A screen overlay that holds UI widgets. A root canvas (no canvas above it) covers the whole
// screen; its units are screen pixels divided by scaleFactor(). With ScaleWithScreenSize the
// factor follows the screen against the reference resolution, blending width and height
// matching by `matchWidthOrHeight` (0 = width, 1 = height) in log space. Canvases draw and
// take touches in increasing sortingOrder; a nested canvas belongs to its root.

#include "engine/math/Math.h"
#include "engine/serial/Fields.h"
#include "engine/ui/CanvasScaleMode.h"
#include "engine/ui/UiNode.h"

namespace engine {

class Canvas final : public UiNode {
  public:
    static constexpr const char* TypeName = "Canvas";

    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};  ///< canvas units
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;  ///< ConstantPixelSize: pixels per canvas unit

    static void Describe(Fields<Canvas>& f) {
        f.Add("sortingOrder", &Canvas::sortingOrder)
            .Add("scaleMode", &Canvas::scaleMode)
            .Add("referenceResolution", &Canvas::referenceResolution)
            .Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Add("scaleFactor", &Canvas::constantScaleFactor);
    }

    /// Screen pixels per canvas unit (always > 0).
    float scaleFactor() const;
    /// Size of the canvas in canvas units (the screen divided by the scale factor).
    Vector2 size() const;
    bool isRootCanvas() const;
    /// The canvas at the top of this one's chain (itself when it is a root).
    Canvas* rootCanvas();

    Kind uiKind() const override { return Kind::Canvas; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
