#pragma once
// Data asset: the information of every level, in level order (indexed like the controller's
// goals). Loaded once per world and shared; nothing writes it.

#include <vector>

#include "engine/serial/FieldsFwd.h"
#include "game/level/LevelInformation.h"

struct LevelDataUI {
    static void Describe(engine::Fields<LevelDataUI>& f);

    std::vector<LevelInformation> LevelInfo;

    /// The entry of `level`, or null when the list is shorter.
    const LevelInformation* Find(int level) const {
        return level >= 0 && level < static_cast<int>(LevelInfo.size())
                   ? &LevelInfo[static_cast<size_t>(level)]
                   : nullptr;
    }
};
