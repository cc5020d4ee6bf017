#pragma once
// A state that only records what the monster hands it, for tests of the monster itself.

#include <functional>
#include <vector>

#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyState.h"

class ProbeState : public Assets::Scripts::Enemies::EnemyState {
  public:
    explicit ProbeState(Enemy& enemy, MonsterMoveType type = MonsterMoveType::Walk) : EnemyState(enemy) {
        SetMovement(type);
    }
    void Update(bool inSight) override {
        ++updates;
        sight.push_back(inSight);
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnPlayerHide() override { ++hides; }
    void OnSomeNoize(const engine::Vector3&, float power, bool, bool) override { noises.push_back(power); }

    using EnemyState::After;
    using EnemyState::Every;
    using EnemyState::Monster;

    int updates = 0;
    int hides = 0;
    std::vector<bool> sight;
    std::vector<float> noises;
    std::function<void()> onUpdate;
};

/// Puts a ProbeState in charge of `enemy` and returns it (owned by the monster).
inline ProbeState* Probe(Enemy& enemy, MonsterMoveType type = MonsterMoveType::Walk) {
    auto state = std::make_unique<ProbeState>(enemy, type);
    ProbeState* raw = state.get();
    enemy.SetState(std::move(state));
    return raw;
}
