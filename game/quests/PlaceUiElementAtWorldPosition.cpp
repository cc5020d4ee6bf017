/*
 * Projects a world point through the main camera onto the canvas and moves the marker there.
 * Initialize caches the components that MovePoint needs, so it has to run first; LateUpdate then
 * repeats the placement each frame while Target is set.
 */
#include "game/quests/PlaceUiElementAtWorldPosition.h"

#include "engine/render/Camera.h"
#include "engine/serial/Fields.h"

void PlaceUiElementAtWorldPosition::Describe(engine::Fields<PlaceUiElementAtWorldPosition>& f) {
    f.Add("Canvas", &PlaceUiElementAtWorldPosition::Canvas)
        .Add("_yOffset", &PlaceUiElementAtWorldPosition::_yOffset);
}

void PlaceUiElementAtWorldPosition::Initialize() {
    _rectTransform = GetComponent<engine::RectTransform>();
    _image = GetComponent<engine::Image>();
    _canvasRect = Canvas ? Canvas->GetComponent<engine::RectTransform>() : nullptr;
    if (Canvas) {
        _uiOffset = Canvas->size() * 0.5f;
    }
}

void PlaceUiElementAtWorldPosition::MovePoint(const engine::Vector3& objectTransformPosition) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    const engine::Transform& view = camera->transform();
    // A negative dot product means the point lies behind the camera, where projection would give a
    // mirrored, misleading screen position.
    if (glm::dot(view.forward(), objectTransformPosition - view.position()) < 0) {
        if (_image) {
            _image->SetAlpha(0);
        }
        return;
    }
    if (_image) {
        _image->SetAlpha(1);
    }
    // The screen may have changed size since Initialize.
    if (Canvas) {
        _uiOffset = Canvas->size() * 0.5f;
    }
    const engine::Vector3 viewport = camera->WorldToViewportPoint(objectTransformPosition);
    if (_rectTransform) {
        // Viewport coordinates run from 0 to 1, local ones from the canvas centre. On a 1920x1080
        // canvas _uiOffset is (960, 540), so viewport (0.75, 0.5) lands at (480, 0).
        _rectTransform->SetLocalPosition(
            {viewport.x * _uiOffset.x * 2 - _uiOffset.x, viewport.y * _uiOffset.y * 2 - _uiOffset.y, 0});
    }
}

void PlaceUiElementAtWorldPosition::LateUpdate() {
    if (Target) {
        MovePoint(TargetPosition + engine::vec3::up * _yOffset);
    }
}
