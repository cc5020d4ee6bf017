#pragma once
// Debug-only staging of a level for pictures and checks: once the level is up behind the loading
// panel, close the panel, put the player at a spot (a room of the house or world coordinates)
// and, if asked, stage a moment: hide in the nearest bed or cupboard, bring the monster on at a
// run, finish the level, or switch the HUD off for a clean picture of the house. The tutorial stays quiet in
// a staged level. Asked for by the command line's
// --debug-at and --debug-do; nothing in the game itself uses it.

#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Math.h"

class Enemy;

/// Where --debug-at puts the player.
struct DebugSpot {
    /// The `Room` object's name; empty for world coordinates.
    std::string room;
    /// Across the room's floor, 0..1 (u from min x to max x, v from min z to max z).
    engine::Vector2 uv{0.5f, 0.5f};
    /// World position of the player's feet (world coordinates only).
    engine::Vector3 position{0};
    float yaw = 0;    ///< degrees about +Y, 0 = looking along +Z
    float pitch = 0;  ///< degrees, positive looks down
};

/// What --debug-do stages after the player is placed.
/// Background: the middle of a level (its first step done, the monster chasing), then the game
/// is sent to the background as a phone does; for checking that a killed game comes back.
/// Debrief: the player is heard (footsteps, then a door), hunted down and killed, and the
/// death panel's "What happened" is opened.
enum class DebugAction { None, Hide, Chase, End, Look, Door, Background, Debrief };

/// "ROOM", "ROOM:u,v", "ROOM:u,v,yaw", "ROOM:u,v,yaw,pitch", or "x,y,z", "x,y,z,yaw",
/// "x,y,z,yaw,pitch". Empty on success, else what is wrong.
std::string ParseDebugSpot(const std::string& text, DebugSpot& spot);
/// "hide", "chase", "end", "look" (the HUD off, for a clean picture) or "door" (the monster chases
/// the player from behind the nearest blocked door, seen from its side), "background" or "debrief".
/// Empty on success, else what is wrong.
std::string ParseDebugAction(const std::string& text, DebugAction& action);

class DebugStage final : public engine::WorldSystem {
  public:
    explicit DebugStage(engine::World& world) : _world(world) {}

    /// Stages the level once it is up; the spot may be missing (the level's own start).
    void Ask(std::optional<DebugSpot> spot, DebugAction action);
    bool asked() const { return _step != Step::Off; }
    /// True once everything asked has been done (or given up with a warning).
    bool done() const { return _step == Step::Done; }

    void OnPhase(engine::FramePhase phase) override;

  private:
    Enemy* FirstMonster();
    void HoldAtDoor();
    void Chase();
    /// Completes the level's first step as the player would, with what it gives.
    void FinishFirstStep();
    /// Two noises the monsters hear (footsteps, then the nearest door), then they hunt the player.
    void HeardAndHunted();
    enum class Step { Off, WaitForLevel, Settle, Act, AwaitDeath, Done };
    bool LevelIsUp() const;
    void QuietTutorial();
    void Place();
    void Act();

    engine::World& _world;
    std::optional<DebugSpot> _spot;
    DebugAction _action = DebugAction::None;
    Step _step = Step::Off;
    int _frames = 0;
};
