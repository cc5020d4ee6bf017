/*
 * Gives the monster's states their shared means of changing movement, handing over to another
 * state and running timers. Each timer is tied to the monster and also recorded in the state's own
 * set, so replacing the state cancels it.
 */
#include "game/enemies/EnemyState.h"

#include "engine/core/World.h"
#include "engine/time/Timers.h"
#include "game/enemies/Enemy.h"

namespace Assets::Scripts::Enemies {

void EnemyState::SetMovement(MonsterMoveType value) {
    _moveType = value;
    _enemy.SetMoveType(value);
}

// The flag is raised before the handover, so this state is already marked as redirected while
// SetState runs.
void EnemyState::RedirectTo(std::unique_ptr<EnemyState> target) {
    _redirected = true;
    _enemy.SetState(std::move(target));
}

engine::Subscription EnemyState::After(double seconds, std::function<void()> action,
                                       engine::DisposableSet* set) {
    engine::Subscription s = _enemy.world().Get<engine::Timers>().After(seconds, std::move(action),
                                                                        engine::TimerClock::Game, &_enemy);
    // Retire clears this set; a timer left out of it could still act for a replaced state.
    _timers.Add(s);
    if (set) {
        set->Add(s);
    }
    return s;
}

engine::Subscription EnemyState::Every(double seconds, std::function<void()> action,
                                       engine::DisposableSet* set) {
    engine::Subscription s = _enemy.world().Get<engine::Timers>().Every(seconds, std::move(action),
                                                                        engine::TimerClock::Game, &_enemy);
    _timers.Add(s);
    if (set) {
        set->Add(s);
    }
    return s;
}

}  // namespace Assets::Scripts::Enemies
