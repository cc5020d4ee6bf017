#pragma once
// A sphere collider.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    static constexpr const char* TypeName = "SphereCollider";
    /// Local units; scaled by the object's largest scale axis.
    float radius() const { return _radius; }
    void SetRadius(float r);
    ColliderShape shape() const override;
    static void Describe(Fields<SphereCollider>& f);

  private:
    float _radius = 0.5f;
};

}  // namespace engine
