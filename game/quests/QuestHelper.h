#pragma once
// Counts over a list of quest steps.

#include <vector>

#include "engine/core/Ref.h"
#include "game/quests/QuestObject.h"

struct QuestHelper {
    /// Entries in state Complete (destroyed entries do not count).
    static int GetCompletedQuest(const std::vector<engine::Ref<QuestObject>>& quests) {
        int n = 0;
        for (const auto& q : quests) {
            if (q && q->IsComplete()) {
                ++n;
            }
        }
        return n;
    }
    /// True when every entry is complete; an empty list counts as completed.
    static bool IsCompleted(const std::vector<engine::Ref<QuestObject>>& quests) {
        return GetCompletedQuest(quests) >= static_cast<int>(quests.size());
    }
};
