#pragma once
// Look pad: drag deltas times the sensitivities feed the look axes; a resting finger stops the view.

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

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    std::string _horizontalAxisName = "Mouse X";
    std::string _verticalAxisName = "Mouse Y";
    float _sensitivityX = 0.3f;
    float _sensitivityY = 0.1f;

    bool isTouchDown() const { return _isTouchDown; }

  private:
    void SetAxes(float x, float y);

    VirtualAxisPtr _horizontalAxis, _verticalAxis;
    engine::Vector3 _lastPosition{0};
    bool _isTouchDown = false;
    int _clickId = -1;
    // The event system keeps one event record per pointer for the world's life.
    const engine::PointerEventData* _data = nullptr;
};

}  // namespace InputSpace
