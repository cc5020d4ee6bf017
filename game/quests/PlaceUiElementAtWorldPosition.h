#pragma once
// A screen marker pinned over a world point: placed through the main camera each frame,
// hidden (not moved) while the point is behind the camera.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class PlaceUiElementAtWorldPosition : public engine::Component {
  public:
    static constexpr const char* TypeName = "PlaceUiElementAtWorldPosition";
    static void Describe(engine::Fields<PlaceUiElementAtWorldPosition>& f);

    /// Caches the marker's rect and image and the canvas's size.
    void Initialize();
    /// Places the marker over `objectTransformPosition` (world space) as the main camera sees
    /// it; with no main camera the marker stays where it is.
    void MovePoint(const engine::Vector3& objectTransformPosition);
    /// After the camera has turned for this frame.
    void LateUpdate() override;

    engine::Ref<engine::Canvas> Canvas;
    /// The quest transform being marked; while null the marker does not move.
    engine::Ref<engine::Transform> Target;
    /// The world point marked, fixed when the hint starts.
    engine::Vector3 TargetPosition{0};
    /// World units above TargetPosition at which the marker is pinned.
    float _yOffset = 0.2f;

  private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::RectTransform> _canvasRect;
    engine::Vector2 _uiOffset{0};
    engine::Ref<engine::Image> _image;
};
