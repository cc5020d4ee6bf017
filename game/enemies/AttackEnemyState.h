#pragma once
// Stops in front of the player, narrows the view, turns the player toward the monster, opens
// the hiding place and plays the attack; the blow (the animation's OnEnemyAttack) deals one
// damage and starts the rage. Made out of striking reach it patrols instead and never becomes
// current. The blow only lands on a player still in the searched place or within reach.

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/time/Tween.h"
#include "game/enemies/EnemyState.h"
#include "game/enemies/MonsterEvent.h"

class Enemy;
class SavePlace;

namespace Assets::Scripts::Enemies {

class AttackEnemyState : public EnemyState {
  public:
    /// The attack at the end of a chase: the path to the player decides the reach.
    explicit AttackEnemyState(Enemy& enemy);
    /// The search of `coverPlace` (may be null): the player must still be in it, or within
    /// AttackDistance, for the attack to go on.
    AttackEnemyState(Enemy& enemy, SavePlace* coverPlace);
    ~AttackEnemyState() override;

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;

    /// The animator trigger for the player's hiding-place type now: "AttackBed" under a bed,
    /// "Attack" everywhere else.
    static const char* GetAttackType();

  private:
    void Enter();
    /// The player is in the searched place, or within AttackDistance of the monster.
    bool PlayerWithinReach(float slack) const;
    /// The blow, hooked onto the monster's OnEnemyAttackEvent from entry to the blow.
    void Attack();
    void Unhook();
    void TurnPlayerToMonster();
    void OpenHidingPlace();

    engine::Ref<SavePlace> _coverPlace;
    // Resolved once at entry, so the blow widens the very view the attack narrowed.
    engine::Ref<engine::Camera> _camera;
    engine::Tween _narrowView;
    MonsterEvent::Handle _hook = 0;
    bool _hooked = false;
};

}  // namespace Assets::Scripts::Enemies
