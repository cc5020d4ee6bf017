#pragma once
// A wardrobe door that swings to `Rotation` (local Euler degrees) when used, once.

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"

class WardrobeOpen : public engine::Component {
  public:
    static constexpr const char* TypeName = "WardrobeOpen";
    static void Describe(engine::Fields<WardrobeOpen>& f);

    void Start() override;

    engine::Ref<engine::Transform> MovablePart;
    engine::Vector3 Rotation{0};
    /// Seconds.
    float _moveZtime = 1;

  private:
    void Open();
};
