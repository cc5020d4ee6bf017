#pragma once
// Data asset of per-level counts kept with the level data; the game reads none of them.

#include <vector>

#include "engine/serial/FieldsFwd.h"

struct GoalData {
    static void Describe(engine::Fields<GoalData>& f);

    int Keys = 0;
    int Generators = 0;
    int KnifeSwitches = 0;
};

struct LevelsData {
    static void Describe(engine::Fields<LevelsData>& f);

    std::vector<GoalData> Levels;
};
