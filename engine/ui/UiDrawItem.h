#pragma once

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;

/// One graphic to draw, in draw order (back to front): where it is and how it is combined with
/// its canvas groups. Valid for the frame it was built in.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;    ///< its root canvas
    Rect rect;                   ///< screen pixels
    float alpha = 1;             ///< groups' alpha times the graphic's own
    bool interactable = true;    ///< every group above allows interaction
    bool blocksRaycasts = true;  ///< every group above blocks touches
    float scale = 1;             ///< canvas scale factor (pixels per canvas unit), for font sizes
    /// Degrees counter-clockwise on the screen about `pivot`: the z turns of the element and its
    /// parents added up (a turned parent does not move its children's rectangles).
    float rotation = 0;
    Vector2 pivot{0};  ///< screen pixels
    /// Brightness of the colour (alpha kept): below 1 under a pressed or disabled widget.
    float shade = 1;
};

}  // namespace engine
