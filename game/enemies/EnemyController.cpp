#include "game/enemies/EnemyController.h"

void EnemyController::OnSomeNoize(const engine::Vector3&, float, bool, bool) {}
void EnemyController::OnPlayerHide() {}
void EnemyController::OnPlayerDeath() {}
