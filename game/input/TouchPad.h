#pragma once
// Look pad: drag deltas times the sensitivities feed the look axes; a resting finger stops the view.
// Every drag event of a frame counts, so the turn follows the finger's travel at any frame rate.

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/PointerHandlers.h"
#include "game/input/VirtualAxis.h"

namespace InputSpace {

class TouchPad : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
  public:
    static constexpr const char* TypeName = "TouchPad";
    static void Describe(engine::Fields<TouchPad>& f);

    /// Registers its two axes with the input system (when active at its start).
    void Start() override;
    /// A finger that did not move since the last frame sets the axes to 0.
    void Update() override;
    /// Takes its axes out of the input system.
    /// Registers the axes again when re-enabled after a change of input mode.
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    /// The drags' deltas so far this frame (screen units) times the sensitivities: degrees of look.
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    bool isTouchDown() const { return _isTouchDown; }

  private:
    std::string _horizontalAxisName = "Mouse X";
    std::string _verticalAxisName = "Mouse Y";
    float _sensitivityX = 0.3f;  // degrees of yaw per screen unit dragged
    float _sensitivityY = 0.1f;  // degrees of pitch per screen unit dragged

    void SetAxes(float x, float y);

    VirtualAxisPtr _horizontalAxis, _verticalAxis;
    engine::Vector2 _frameTurn{0};  // degrees dragged in the frame _dragFrame
    std::int64_t _dragFrame = -1;
    engine::Vector3 _lastPosition{0};
    bool _isTouchDown = false;
    int _clickId = -1;
    // The event system keeps one event record per pointer for the world's life.
    const engine::PointerEventData* _data = nullptr;
};

}  // namespace InputSpace
