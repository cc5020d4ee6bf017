#pragma once
// The monster registry's entry points that the player raises: noise, hiding, death.
// The monsters that hear them register here as they land.

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class EnemyController : public engine::Component {
  public:
    static constexpr const char* TypeName = "EnemyController";
    static inline engine::Ref<EnemyController> Instance;

    void Awake() override { Instance = this; }

    virtual void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable);
    virtual void OnPlayerHide();
    virtual void OnPlayerDeath();
};
