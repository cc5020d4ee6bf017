#pragma once
// The player's body as the bot moves it: walking a planned way, turning the view, pushing the
// stick and pressing the action button, and what the crosshair rests on.

#include <random>

#include "autoplay/BotState.h"
#include "autoplay/Navigator.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class World;
class Transform;
class RectTransform;
class Button;
}  // namespace engine
class Character;

namespace autoplay {

class AutoplayLog;
class TouchFingers;
class Pitfalls;
class Evasion;

/// `v` on the floor's plane.
engine::Vector3 Flat(engine::Vector3 v);

// Metres (flat) from the aim point within which the bot stops walking and aims.
constexpr float kReach = 1.25f;

class PilotBody {
  public:
    /// Metres the body's middle (where `PlayerAt` is) stands above the floor under it.
    static constexpr float BodyMiddle = 0.9f;

    PilotBody(TouchFingers& fingers, AutoplayLog& log, std::mt19937_64& random, const BotStates& states,
              const Pitfalls& pitfalls, const Evasion& evasion);

    /// Finds the player's body and the stick and look pads of a level scene.
    void Begin(engine::World& world, double now);
    /// Called first every frame, `dt` seconds after the last: how long the body has stood
    /// still, and how fast it walks.
    void CountStill(float dt);
    /// Metres per second the body walks, as the bot has felt it walk so far.
    float walkSpeed() const { return _walkSpeed; }
    /// Called last every frame.
    void RememberWhereItIs() { _lastAt = PlayerAt(); }

    /// Walks along the planned way toward `goal`, planning again when needed; false once
    /// the end of the way is reached.
    bool WalkTo(const engine::Vector3& goal, double now, float dt);
    /// Turns the view toward a world point.
    void Face(const engine::Vector3& point);
    /// Pushes the joystick so the body walks toward a world point.
    void StepToward(const engine::Vector3& point);
    void Stand();
    /// Presses the action button.
    bool PressAction(double now);
    /// Whether the crosshair rests on `target` (its interactable, or one of its parts).
    bool Focused(const engine::Transform& target) const;
    engine::Vector3 AimPoint(const engine::Transform& target) const;
    /// Whether the eyes see `point`: within `range` flat metres, inside the cone whose cosine
    /// from the facing is `cone` (anything at the feet counts), and with no wall between.
    bool InView(const engine::Vector3& point, float range, float cone) const;
    engine::Vector3 PlayerAt() const;

    Character* character() const { return _character.get(); }
    TouchFingers& fingers() const { return *_fingers; }
    Navigator& nav() { return _nav; }
    const Navigator& nav() const { return _nav; }
    /// Frames the body has not moved.
    int stillFrames() const { return _stillFrames; }
    /// A tutorial panel over the screen takes new touches.
    bool panelUp() const { return _panelUp; }
    void SetPanelUp(bool up) { _panelUp = up; }
    /// No button is pressed before this.
    double nextActionAt() const { return _nextActionAt; }
    void HoldActionsUntil(double at) { _nextActionAt = at; }
    /// Walks that got nowhere since the last hint.
    int stalls() const { return _stalls; }
    void ForgetStalls() { _stalls = 0; }

  private:
    /// Whether the body has stood still well above the floor under it for a moment.
    bool Hanging() const;

    TouchFingers* _fingers;
    AutoplayLog* _log;
    std::mt19937_64* _random;
    const BotStates* _states;
    const Pitfalls* _pitfalls;
    const Evasion* _evasion;
    Navigator _nav;

    engine::Ref<Character> _character;
    engine::Ref<engine::RectTransform> _stickArea;
    engine::Ref<engine::RectTransform> _lookArea;
    bool _heldAtDoor = false;
    double _nextActionAt = 0;
    double _nextPlanAt = 0;

    // Progress checks: a bot that stops getting anywhere takes a detour.
    engine::Vector3 _lastCheckAt{0};
    double _nextProgressCheck = 0;
    int _stalls = 0;
    bool _detour = false;
    engine::Vector3 _detourPoint{0};

    double _letGoUntil = 0;

    bool _panelUp = false;
    engine::Vector3 _lastAt{0};
    int _stillFrames = 0;
    int _pushedFrames = 0;
    /// Until it has walked a little, a guess on the slow side.
    float _walkSpeed = 1.5f;
    bool _walkFelt = false;
};

}  // namespace autoplay
