#pragma once
// Walks up to the hiding place it saw the player enter, then attacks.

#include "game/enemies/EnemyState.h"

class Enemy;
class SavePlace;

class FindCoverState : public Assets::Scripts::Enemies::EnemyState {
  public:
    FindCoverState(Enemy& enemy, SavePlace* _coverPlace);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;
};
