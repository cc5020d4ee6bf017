#pragma once
// A chest lid that lifts to -`_xDegrees` about its local x axis when used, once.

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"

class ChestOpen : public engine::Component {
  public:
    static constexpr const char* TypeName = "ChestOpen";
    static void Describe(engine::Fields<ChestOpen>& f);

    void Start() override;

    engine::Ref<engine::Transform> MovablePart;
    /// Degrees.
    float _xDegrees = 100;
    /// Seconds.
    float _moveZtime = 1;

  private:
    void Open();
};
