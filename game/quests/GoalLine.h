#pragma once
// The HUD's goal line, for quest steps and goals; nothing shows while the HUD is missing.

#include <string>

void ShowGoalLine(const std::string& text);
