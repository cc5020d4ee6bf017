#pragma once
// Base of the monster's states. A state is made to enter it: its constructor runs the entry
// actions (movement type, path, sounds, timers) and may redirect the monster to another state
// with RedirectTo, in which case it never becomes current. The monster owns its current state
// and keeps a replaced one alive until the end of the frame, so a state may replace itself
// from its own Update, timer or event handler and return safely.

#include <functional>
#include <memory>

#include "engine/math/Math.h"
#include "engine/time/DisposableSet.h"
#include "engine/time/Subscription.h"
#include "game/enemies/MonsterMoveType.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class EnemyState {
  public:
    explicit EnemyState(Enemy& enemy) : _enemy(enemy) {}
    virtual ~EnemyState() = default;
    EnemyState(const EnemyState&) = delete;
    EnemyState& operator=(const EnemyState&) = delete;

    /// Once per frame while current, with this frame's vision test.
    virtual void Update(bool inSight) = 0;
    /// The player has just entered a hiding place.
    virtual void OnPlayerHide() = 0;
    /// A noise event: world position, power, heard everywhere, blink the ear when heard.
    virtual void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global,
                             bool showLable) = 0;
    /// Once per frame after every frame update and after the animator posed the body.
    virtual void LateUpdate() {}

    MonsterMoveType GetMoveType() const { return _moveType; }
    /// Set when the constructor redirected the monster elsewhere; the monster then drops this state.
    bool redirected() const { return _redirected; }

  protected:
    Enemy& Monster() const { return _enemy; }
    MonsterMoveType MoveType() const { return _moveType; }
    void MoveType(MonsterMoveType value) { _moveType = value; }
    /// "Movement type X": the state's MoveType, then the monster's (ignored while it limps).
    void SetMovement(MonsterMoveType value);

    /// Makes `target` current in this state's place; call from the constructor only.
    void RedirectTo(std::unique_ptr<EnemyState> target);

    /// A one-shot timer in game time. Owned by the monster's component (dropped with it) and by
    /// this state (dropped when the state is destroyed); with `set`, also cancelled by set.Clear().
    /// The action may replace the current state.
    engine::Subscription After(double seconds, std::function<void()> action,
                               engine::DisposableSet* set = nullptr);
    /// As After, repeating every `seconds`, the first time one period from now.
    engine::Subscription Every(double seconds, std::function<void()> action,
                               engine::DisposableSet* set = nullptr);

  private:
    friend class ::Enemy;
    /// Replaced: its timers stop at once; the object itself lives to the end of the frame.
    void Retire() { _timers.Clear(); }

    Enemy& _enemy;
    MonsterMoveType _moveType = MonsterMoveType::Walk;
    bool _redirected = false;
    // Declared last so that it is destroyed first: no timer of a dying state fires.
    engine::DisposableSet _timers;
};

}  // namespace Assets::Scripts::Enemies
