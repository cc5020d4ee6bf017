#pragma once
// Lays its active children out in a grid, in child (sibling) order: rows from the top, cells of
// `cellSize` units with `spacing` between them, the grid centred horizontally in this element.
// Each child's RectTransform is rewritten (anchors and pivot at the cell's top-left corner) every
// frame after the updates, so children added, removed or reordered move on the same frame.
// Children with a LayoutElement that ignores layout keep their own place.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/serial/Fields.h"

namespace engine {

class GridLayoutGroup final : public Component {
  public:
    static constexpr const char* TypeName = "GridLayoutGroup";

    Vector2 cellSize{100, 100};  ///< canvas units
    Vector2 spacing{0, 0};       ///< canvas units between cells
    /// Cells per row; 0 = as many as fit in this element's width (at least one).
    int constraintCount = 0;
    /// Units kept free above the first row.
    float paddingTop = 0;

    static void Describe(Fields<GridLayoutGroup>& f) {
        f.Add("cellSize", &GridLayoutGroup::cellSize)
            .Add("spacing", &GridLayoutGroup::spacing)
            .Add("constraintCount", &GridLayoutGroup::constraintCount)
            .Add("paddingTop", &GridLayoutGroup::paddingTop);
    }

    void LateUpdate() override { Arrange(); }
    /// Places the children now.
    void Arrange();
};

}  // namespace engine
