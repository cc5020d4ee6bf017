#pragma once
// Walks up to the bed or cupboard it saw the player enter and searches it: on arrival it
// attacks, or patrols when the player is neither still inside nor within striking reach.
// From here on the monster's arrivals use a stopping distance of 0.01 m.

#include "engine/core/Ref.h"
#include "game/enemies/EnemyState.h"

class Enemy;
class SavePlace;

class FindCoverState : public Assets::Scripts::Enemies::EnemyState {
  public:
    /// `_coverPlace` may be null (then the monster keeps its path and searches where it ends).
    FindCoverState(Enemy& enemy, SavePlace* _coverPlace);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;

    /// The hiding place being searched; null once its object is gone.
    engine::Ref<SavePlace> CoverPlace;
};
