#pragma once
// Floating joystick: the base appears where the finger goes down and follows a finger that
// runs past the stick's reach; the move axes get the push direction at full strength.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/PointerHandlers.h"
#include "game/input/VirtualAxis.h"

namespace InputSpace {

class Joystick : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
  public:
    static constexpr const char* TypeName = "Joystick";
    static constexpr float Treshold = 30;      ///< dead zone, screen units
    static constexpr float MaxDistance = 180;  ///< stick reach, screen units
    static void Describe(engine::Fields<Joystick>& f);

    /// Registers its two axes with the input system (when active at its start).
    void Start() override;
    /// Follows the pressing finger: the axes get the unit direction from the base to it once
    /// it is past Treshold, and keep it inside the dead zone.
    void Update() override;
    /// Takes its axes out of the input system.
    /// Registers the axes again when re-enabled after a change of input mode.
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    bool isTouchDown() const { return _isTouchDown; }
    /// Where the base is, screen units (bottom-left origin).
    engine::Vector3 centerPosition() const { return _centerPosition; }
    /// Where the finger was last seen, screen units.
    engine::Vector3 lastPosition() const { return _lastPosition; }

  private:
    std::string _horizontalAxisName = "Horizontal";
    std::string _verticalAxisName = "Vertical";
    engine::Ref<engine::Transform> _back;   // the base image
    engine::Ref<engine::Transform> _stick;  // the knob image

    void Place(const engine::Ref<engine::Transform>& t, const engine::Vector3& screen);
    void ShowImages(bool visible);

    VirtualAxisPtr _horizontalAxis, _verticalAxis;
    engine::Vector3 _centerPosition{0};
    bool _isTouchDown = false;
    engine::Vector3 _lastPosition{0};
    int _clickId = -1;
};

}  // namespace InputSpace
