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

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    std::string _horizontalAxisName = "Horizontal";
    std::string _verticalAxisName = "Vertical";
    engine::Ref<engine::Transform> _back;
    engine::Ref<engine::Transform> _stick;

    bool isTouchDown() const { return _isTouchDown; }
    engine::Vector3 centerPosition() const { return _centerPosition; }
    engine::Vector3 lastPosition() const { return _lastPosition; }

  private:
    void Place(const engine::Ref<engine::Transform>& t, const engine::Vector3& screen);
    void ShowImages(bool visible);

    VirtualAxisPtr _horizontalAxis, _verticalAxis;
    engine::Vector3 _centerPosition{0};
    bool _isTouchDown = false;
    engine::Vector3 _lastPosition{0};
    int _clickId = -1;
};

}  // namespace InputSpace
