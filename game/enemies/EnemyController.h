#pragma once
// The level's monster registry and the one entry point through which the rest of the game
// talks to the monsters: noise, the player hiding and dying, warping to a start point.
// Fan-outs go to each monster in list order and skip entries not yet created or destroyed.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WorldInstance.h"
#include "engine/math/Math.h"
#include "engine/serial/FieldsFwd.h"
#include "game/enemies/EnemyDistance.h"
#include "game/enemies/NoiseKind.h"

class Enemy;

class EnemyController : public engine::Component {
  public:
    static constexpr const char* TypeName = "EnemyController";
    /// The last registry created; null once it is destroyed.
    static inline engine::WorldInstance<EnemyController> Instance;
    static void Describe(engine::Fields<EnemyController>& f);

    ~EnemyController() override = default;
    void Awake() override { Instance = this; }

    /// The level's monsters in level-design order (the danger arrow uses the first).
    std::vector<engine::Ref<Enemy>> Enemies;

    /// The monster with the shortest walking distance to the player (refreshed in its last
    /// frame); the earlier one on a tie. `myPosition` does not enter the computation.
    EnemyDistance GetClosestEnemyDistance(const engine::Vector3& myPosition) const;
    /// The noise event raised by what made it: `kind` is what the monsters' debriefs tell.
    void RaiseNoise(NoiseKind kind, const engine::Vector3& position, float noizePower, bool global,
                    bool showLable);
    /// What made the noise being handed out now; Other outside RaiseNoise.
    NoiseKind noiseKind() const { return _noiseKind; }
    /// Hands a noise event to each monster's current state.
    virtual void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable);
    /// The player has just entered a hiding place.
    virtual void OnPlayerHide();
    /// Each monster's Warp(atTransform).
    void Warp(const engine::Transform& atTransform);
    /// No monster sees the player from now on.
    virtual void OnPlayerDeath();

  private:
    NoiseKind _noiseKind = NoiseKind::Other;
    /// True for a monster that exists and has finished its creation.
    static bool IsLive(const engine::Ref<Enemy>& enemy);
};
