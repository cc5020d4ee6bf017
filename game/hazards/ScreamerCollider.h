#pragma once
// One trigger volume of a screamer's chain; reports the player crossing it to its screamer.

#include "engine/core/GameObject.h"

class Screamer;

class ScreamerCollider : public engine::Component {
  public:
    static constexpr const char* TypeName = "ScreamerCollider";

    void Initialize(Screamer& screamer);
    void OnTriggerEnter(engine::Collider& other) override;

    Screamer* screamer() const;

  private:
    engine::Ref<engine::Component> _screamer;
};
