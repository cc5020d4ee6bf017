#pragma once
// A painting that, once its safe has enabled it, pulls out from the wall and slides aside to
// reveal the safe. It stays usable: each use moves it again from where it stands.

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"

class PaintMovementInteraction : public engine::Component {
  public:
    static constexpr const char* TypeName = "PaintMovementInteraction";
    static void Describe(engine::Fields<PaintMovementInteraction>& f);

    void Start() override;
    void SetEnavble(bool value) { _enabled = value; }
    bool isEnabled() const { return _enabled; }

    engine::Ref<engine::GameObject> _safeObject;
    /// Seconds of the pull-out, then of the slide.
    float _moveZtime = 1;
    float _moveXtime = 1.5f;
    /// Metres: out along the painting's forward, then along its right.
    float _zDistance = 0.07f;
    float _xDistance = 1;

  private:
    void Move();

    bool _enabled = false;
};
