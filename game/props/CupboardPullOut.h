#pragma once
// A drawer that slides `_zDistance` out along this object's forward direction when used, once.

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"

class CupboardPullOut : public engine::Component {
  public:
    static constexpr const char* TypeName = "CupboardPullOut";
    static void Describe(engine::Fields<CupboardPullOut>& f);

    void Start() override;

    engine::Ref<engine::Transform> MovablePart;
    /// Metres along this object's forward direction.
    float _zDistance = 1;
    /// Seconds.
    float _moveZtime = 1;

  private:
    void PullOut();
};
