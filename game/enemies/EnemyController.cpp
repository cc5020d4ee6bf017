#include "game/enemies/EnemyController.h"

#include <limits>

#include "engine/serial/Fields.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyNavigation.h"

void EnemyController::Describe(engine::Fields<EnemyController>& f) {
    f.Add("Enemies", &EnemyController::Enemies);
}

bool EnemyController::IsLive(const engine::Ref<Enemy>& enemy) {
    return enemy && enemy->IsActiveMonster();
}

EnemyDistance EnemyController::GetClosestEnemyDistance(const engine::Vector3& /*myPosition*/) const {
    EnemyDistance result;
    float best = std::numeric_limits<float>::max();
    for (const engine::Ref<Enemy>& enemy : Enemies) {
        if (!IsLive(enemy)) {
            continue;
        }
        const float d = enemy->Navigation().GetDistanceToPlayer();
        if (d < best) {
            best = d;
            result.EnemyObject = enemy.get();
            result.Distance = d;
        }
    }
    return result;
}

// The fan-outs walk the list by index and re-check each entry: a handler may destroy a
// monster (or the registry's object) while the loop runs, and Ref reads null at once.

void EnemyController::RaiseNoise(NoiseKind kind, const engine::Vector3& position, float noizePower,
                                 bool global, bool showLable) {
    const NoiseKind outer = _noiseKind;  // a noise may raise another while it is handed out
    _noiseKind = kind;
    OnSomeNoize(position, noizePower, global, showLable);
    _noiseKind = outer;
}

void EnemyController::OnSomeNoize(const engine::Vector3& position, float noizePower, bool global,
                                  bool showLable) {
    for (size_t i = 0; i < Enemies.size(); ++i) {
        if (IsLive(Enemies[i])) {
            Enemies[i]->OnSomeNoize(position, noizePower, global, showLable);
        }
    }
}

void EnemyController::OnPlayerHide() {
    for (size_t i = 0; i < Enemies.size(); ++i) {
        if (IsLive(Enemies[i])) {
            Enemies[i]->OnPlayerHide();
        }
    }
}

void EnemyController::Warp(const engine::Transform& atTransform) {
    for (size_t i = 0; i < Enemies.size(); ++i) {
        if (IsLive(Enemies[i])) {
            Enemies[i]->Warp(atTransform);
        }
    }
}

void EnemyController::OnPlayerDeath() {
    // Every monster that exists, live or inert, so none sees a dead player later.
    for (size_t i = 0; i < Enemies.size(); ++i) {
        if (Enemies[i]) {
            Enemies[i]->OnPlayerDeath();
        }
    }
}
