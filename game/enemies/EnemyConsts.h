/*
 * Shared name constants: a misspelt constant fails to compile, but a changed string still compiles
 * and must match the animator's own name.
 */
#pragma once
// The monster animator's parameter and trigger names.

struct EnemyConsts {
    static constexpr const char* Run = "Run";
    static constexpr const char* Speed = "Speed";
    static constexpr const char* Distance = "Distance";
    static constexpr const char* Angle = "Angle";
    static constexpr const char* Attack = "Attack";
    static constexpr const char* AttackBed = "AttackBed";
    static constexpr const char* Rage = "Rage";
};
