#pragma once
// A shadow figure that melts away as the player comes near and returns half a minute later.
// Its renderer's own material carries "_Transparency".

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/FieldsFwd.h"

class ScaryShadow : public engine::Component {
  public:
    static constexpr const char* TypeName = "ScaryShadow";
    static constexpr const char* TransparencyProperty = "_Transparency";
    static void Describe(engine::Fields<ScaryShadow>& f);

    void Start() override;
    void FixedUpdate() override;

    bool isDisabled() const { return _isDisabled; }
    float reactivationDelay() const { return _reactivationDelay; }

    /// Metres: closer than this the figure vanishes; farther than `MaxDistance` it is left as it is.
    float MinDistance = 2;
    float MaxDistance = 8;

  private:
    void Vanish();

    engine::Ref<engine::MeshRenderer> _renderer;
    float _reactivationDelay = 30;
    bool _isDisabled = false;
};
