#include "game/quests/GoalLine.h"

void ShowGoalLine(const std::string& text) {
    (void)text;
}
