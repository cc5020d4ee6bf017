#pragma once
// The bot inside a level. Each frame it reads what a player can see (the goal line, the hint's
// target, the HUD's heart, arrow and ear, the inventory row, what the crosshair focuses, the
// furniture and traps in view) and answers with fingers on the screen: it closes tutorial
// panels, walks its own path to the current target, turns the view onto it, presses or holds
// the action button, picks inventory items for the generator, disarms traps it sees, and hides
// when the monster comes near, until the heart calms down.

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/BotState.h"
#include "autoplay/DangerSense.h"
#include "autoplay/Evasion.h"
#include "autoplay/HouseKnowledge.h"
#include "autoplay/PilotBody.h"
#include "autoplay/Pitfalls.h"
#include "autoplay/QuestPlay.h"
#include "autoplay/Senses.h"
#include "autoplay/ThreatGuess.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}  // namespace engine
class TutorialPanel;

namespace autoplay {

class AutoplayLog;
class TouchFingers;

class LevelPilot {
  public:
    LevelPilot(TouchFingers& fingers, AutoplayLog& log, std::uint64_t seed);
    // Its parts point at one another.
    LevelPilot(const LevelPilot&) = delete;
    LevelPilot& operator=(const LevelPilot&) = delete;

    /// A level scene has started (a new player); everything learnt about the last one is dropped.
    /// With `ghost` (the menu's ghost mode on) the monster never sees the player, and the bot
    /// pays it no heed.
    void Begin(engine::World& world, double now, bool ghost = false);
    /// One frame of play at `now` (the bot's seconds; `dt` of them since the last frame).
    void Tick(engine::World& world, double now, float dt);

    bool hidden() const { return _evasion.hidden(); }

  private:
    // What the player sees.
    void WatchHud(double now);
    void WatchInventory(double now);
    bool CloseTutorialPanel(double now);
    /// Pick-ups, furniture, the old woman and traps in view.
    void LookAround(engine::World& world, double now);

    TouchFingers* _fingers;
    AutoplayLog* _log;
    std::mt19937_64 _random;
    Senses _senses;
    DangerSense _danger;
    HouseKnowledge _house;
    BotStates _states;
    PilotBody _body;
    Pitfalls _pitfalls;
    ThreatGuess _guess;
    Evasion _evasion;
    QuestPlay _quest;

    engine::Ref<TutorialPanel> _tutorial;
    bool _ghost = false;
    double _nextTrapLook = 0;
    /// The house changes with the quest's steps (traps, pick-ups appear): learnt again then.
    bool _relearn = true;

    // What was seen last frame, to log changes.
    std::string _goalText;
    std::vector<std::pair<std::string, int>> _items;
    bool _beating = false;
    bool _chased = false;
    bool _caught = false;
};

}  // namespace autoplay
