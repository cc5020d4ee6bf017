#pragma once
// The closest monster and its walking distance to the player.

class Enemy;

struct EnemyDistance {
    Enemy* EnemyObject = nullptr;  ///< none when the level has no monster; valid for this frame
    float Distance = 0;            ///< metres of walking path; 0 without a monster
};
