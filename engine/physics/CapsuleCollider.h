#pragma once
// A capsule collider: a cylinder with hemispherical caps along one local axis.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  public:
    static constexpr const char* TypeName = "CapsuleCollider";
    float radius() const { return _radius; }
    void SetRadius(float r);
    /// End to end, caps included, local units; never less than twice the radius in effect.
    float height() const { return _height; }
    void SetHeight(float h);
    /// 0 = X, 1 = Y, 2 = Z.
    int direction() const { return _direction; }
    void SetDirection(int axis);
    ColliderShape shape() const override;
    static void Describe(Fields<CapsuleCollider>& f);

  private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
