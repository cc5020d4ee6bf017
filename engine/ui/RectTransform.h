#pragma once
// Layout of a UI element inside its parent's rectangle. It sits beside the object's Transform:
// layout comes from these fields (the Transform's position is not used under a canvas), while
// the Transform's local scale still scales the element about its pivot.
//
// Units are those of the canvas (see Canvas); "screen" values are pixels, bottom-left origin.
// Rotation is not supported. The element's rectangle in its parent's units:
//   size  = parentSize * (anchorMax - anchorMin) + sizeDelta
//   pivot = parentMin + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition

#include "engine/math/Math.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiNode.h"

namespace engine {

class Canvas;

class RectTransform final : public UiNode {
  public:
    static constexpr const char* TypeName = "RectTransform";

    Vector2 anchorMin{0.5f, 0.5f};  ///< fraction of the parent rect
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};    ///< fraction of this rect
    Vector2 anchoredPosition{0};  ///< pivot from its anchor point, canvas units
    Vector2 sizeDelta{100, 100};  ///< canvas units added to the anchored size

    static void Describe(Fields<RectTransform>& f) {
        f.Add("anchorMin", &RectTransform::anchorMin)
            .Add("anchorMax", &RectTransform::anchorMax)
            .Add("pivot", &RectTransform::pivot)
            .Add("anchoredPosition", &RectTransform::anchoredPosition)
            .Add("sizeDelta", &RectTransform::sizeDelta);
    }

    /// This element's rectangle in its own units, relative to its pivot.
    Rect rect() const;
    /// The pivot relative to the parent's pivot, parent units (z is always 0).
    Vector3 localPosition() const;
    void SetLocalPosition(const Vector3& p);
    /// This element's rectangle on the screen, pixels.
    Rect worldRect() const;
    /// The pivot on the screen, pixels.
    Vector2 position() const;
    void SetPosition(Vector2 screen);
    /// Size in own units (rect().size()).
    Vector2 size() const { return rect().size(); }
    /// The root canvas above, or null.
    Canvas* canvas() const;

    /// A parent's placement on the screen: its rectangle and pixels per unit of its children.
    struct Frame {
        Rect screen;
        Vector2 scale{1, 1};
    };
    /// Where a child with layout `rt` (null = fills its parent) and local scale goes.
    static Frame PlaceChild(const Frame& parent, const RectTransform* rt, Vector2 localScale);
    /// The frame of this element (its screen rect and the scale its children get).
    Frame frame() const;
    /// The frame this element is laid out in.
    Frame parentFrame() const;

    Kind uiKind() const override { return Kind::RectTransform; }
};

}  // namespace engine
