#pragma once
// A box collider.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    static constexpr const char* TypeName = "BoxCollider";
    /// Full size in the object's local units.
    const Vector3& size() const { return _size; }
    void SetSize(const Vector3& s);
    ColliderShape shape() const override;
    static void Describe(Fields<BoxCollider>& f);

  private:
    Vector3 _size{1};
};

}  // namespace engine
