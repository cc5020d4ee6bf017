/*
 * Forwards the text to the HUD panel, dropping it without one.
 */
#include "game/quests/GoalLine.h"

#include "game/hud/MainGamePanel.h"

void ShowGoalLine(const std::string& text) {
    if (MainGamePanel* panel = MainGamePanel::Instance.get()) {
        panel->ShowGoalText(text);
    }
}
