#pragma once
// How the monster moves: each type sets the agent's speed and the locomotion animation.

#include <cstdint>

enum class MonsterMoveType : std::int32_t {
    Walk = 0,
    FastWalk = 1,
    Run = 2,
    Stop = 3,
    Limp = 4,
};
