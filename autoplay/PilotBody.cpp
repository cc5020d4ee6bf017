#include "autoplay/PilotBody.h"

#include <cmath>

#include "autoplay/AutoplayLog.h"
#include "autoplay/Evasion.h"
#include "autoplay/Pitfalls.h"
#include "autoplay/TouchFingers.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/input/ControlView.h"
#include "game/input/Joystick.h"
#include "game/input/TouchPad.h"
#include "game/interaction/InteractableObject.h"
#include "game/player/Character.h"

namespace autoplay {

namespace {
// The look pad's default sensitivities (degrees per screen unit). The aim is closed-loop, so
// a pad tuned otherwise only turns a little faster or slower.
constexpr float kPadDegreesX = 0.3f;
constexpr float kPadDegreesY = 0.1f;
// Share of the remaining turn asked for in one frame; the view's own smoothing lags behind,
// and more than this overshoots.
constexpr float kTurnGain = 0.25f;
// Seconds between two presses of the action button.
constexpr double kPressPause = 0.5;
// Well above its standing height the body hangs on an edge (the top of the stairs ramp throws
// it against the wall over the opening).
constexpr float kHangMargin = 0.6f;
// Frames of standing still up there before the bot sees it is stuck, and seconds it lets go.
constexpr int kHangFrames = 10;
constexpr double kLetGo = 0.5;
// Frames of pushing before the body walks at its pace, and how quickly a new pace is taken in.
constexpr int kPaceAfterFrames = 30;
constexpr float kPaceLearning = 0.02f;

float Degrees(float radians) {
    return radians * engine::math::Rad2Deg;
}
// Not math::DeltaAngle: its wrap through Repeat rounds differently, and the bot's pinned seeds
// depend on its turns to the last bit.
float Wrap180(float degrees) {
    while (degrees > 180) {
        degrees -= 360;
    }
    while (degrees < -180) {
        degrees += 360;
    }
    return degrees;
}
/// Whether `a` is `b` or sits above or below it in the hierarchy.
bool Related(const engine::Transform* a, const engine::Transform* b) {
    for (const engine::Transform* t = a; t; t = t->parent()) {
        if (t == b) {
            return true;
        }
    }
    for (const engine::Transform* t = b; t; t = t->parent()) {
        if (t == a) {
            return true;
        }
    }
    return false;
}
}  // namespace

engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0;
    return v;
}

PilotBody::PilotBody(TouchFingers& fingers, AutoplayLog& log, std::mt19937_64& random,
                     const BotStates& states, const Pitfalls& pitfalls, const Evasion& evasion)
    : _fingers(&fingers),
      _log(&log),
      _random(&random),
      _states(&states),
      _pitfalls(&pitfalls),
      _evasion(&evasion) {}

void PilotBody::Begin(engine::World& world, double now) {
    _character = Character::Instance.get();
    if (auto* stick = world.FindObjectOfType<InputSpace::Joystick>()) {
        _stickArea = stick->GetComponent<engine::RectTransform>();
    }
    if (auto* pad = world.FindObjectOfType<InputSpace::TouchPad>()) {
        _lookArea = pad->GetComponent<engine::RectTransform>();
    }
    _nextProgressCheck = now + 2;
}

void PilotBody::CountStill(float dt) {
    // Physics steps do not fall on every frame: a body counts as still after a few frames.
    _stillFrames = glm::distance(PlayerAt(), _lastAt) < 0.003f ? _stillFrames + 1 : 0;
    // Its pace, once the stick has been held a moment (the body takes a step to get going).
    _pushedFrames = _fingers->moving() && _character && _character->CanMove() ? _pushedFrames + 1 : 0;
    if (_pushedFrames > kPaceAfterFrames && dt > 0) {
        const float speed = FlatDistance(PlayerAt(), _lastAt) / dt;
        if (speed > 0.3f && speed < 10) {
            _walkSpeed = _walkFelt ? _walkSpeed + kPaceLearning * (speed - _walkSpeed) : speed;
            _walkFelt = true;
        }
    }
}

engine::Vector3 PilotBody::PlayerAt() const {
    return _character ? _character->transform().position() : engine::Vector3(0);
}

void PilotBody::Face(const engine::Vector3& point) {
    if (!_character || !_character->camera() || !_lookArea) {
        return;
    }
    const engine::Transform& eye = _character->camera()->transform();
    const engine::Vector3 d = point - eye.position();
    const engine::Vector3 f = eye.forward();
    const float wantYaw = Degrees(std::atan2(d.x, d.z));
    const float yaw = Degrees(std::atan2(f.x, f.z));
    const float wantDown = Degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    const float down = Degrees(std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)));
    const float yawError = Wrap180(wantYaw - yaw);
    const float downError = wantDown - down;
    const float turn = std::abs(yawError) < 0.4f ? 0 : yawError * kTurnGain;
    const float tilt = std::abs(downError) < 0.4f ? 0 : -downError * kTurnGain;
    _fingers->Look(turn, tilt, *_lookArea, kPadDegreesX, kPadDegreesY);
}

void PilotBody::StepToward(const engine::Vector3& point) {
    if (!_character || !_stickArea) {
        return;
    }
    engine::Vector3 d = Flat(point - PlayerAt());
    const float length = glm::length(d);
    if (length < 1e-3f) {
        Stand();
        return;
    }
    d /= length;
    const engine::Transform& body = _character->transform();
    const engine::Vector3 forward = glm::normalize(Flat(body.forward()) + engine::Vector3(0, 0, 1e-6f));
    const engine::Vector3 right = engine::Vector3(forward.z, 0, -forward.x);
    _fingers->Move({glm::dot(d, right), glm::dot(d, forward)}, *_stickArea);
}
void PilotBody::Stand() {
    _fingers->StopMoving();
}

bool PilotBody::Hanging() const {
    if (_stillFrames < kHangFrames) {
        return false;
    }
    const engine::Vector3 at = PlayerAt();
    engine::NavMeshHit hit;
    return engine::NavMesh::SamplePosition(at, hit, 2.5f, engine::NavMesh::AllAreas) &&
           at.y - hit.position.y > BodyMiddle + kHangMargin;
}

bool PilotBody::WalkTo(const engine::Vector3& goal, double now, float /*dt*/) {
    const engine::Vector3 at = PlayerAt();
    // Stuck up on an edge and still pushing: a player lets go of the stick and drops down.
    if (now < _letGoUntil) {
        Stand();
        _lastCheckAt = at;
        return true;
    }
    if (_fingers->moving() && Hanging()) {
        _log->Event(now, "stuck: hanging above the floor, letting go of the stick");
        _letGoUntil = now + kLetGo;
        _nav.Clear();
        Stand();
        _lastCheckAt = at;
        return true;
    }
    if (_detour) {
        if (FlatDistance(at, _detourPoint) < 0.4f || now >= _nextPlanAt) {
            _detour = false;
            _nav.Clear();
        } else {
            StepToward(_pitfalls->AroundTraps(at, _detourPoint));
            Face(_detourPoint + engine::Vector3(0, 1.5f, 0));
            return true;
        }
    }
    if (!_nav.hasPath() || glm::distance(_nav.goal(), goal) > 0.5f || now >= _nextPlanAt) {
        _nav.Plan(at, goal);
        _nextPlanAt = now + 2.0;
    }
    engine::Vector3 corner;
    if (!_nav.Steer(at, corner)) {
        return false;
    }
    engine::Vector3 around;
    if (!_states->Is(BotState::Disarm) && _pitfalls->TrapInTheWay(at, corner, around)) {
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(around, hit, 0.6f, engine::NavMesh::AllAreas)) {
            _detour = true;
            _detourPoint = hit.position;
            _nextPlanAt = now + 2.0;
        }
    }
    const engine::Vector3 step = _pitfalls->AroundTraps(at, corner);
    const bool hold = _evasion->HoldAtDoor(at, step);
    if (hold != _heldAtDoor) {
        _heldAtDoor = hold;
        if (hold) {
            _log->Event(now, "door: shut ahead and the heart beats, waiting before opening it");
        }
    }
    if (hold) {
        Stand();
        _lastCheckAt = at;  // waiting is no stall
    } else {
        StepToward(step);
    }
    // Eyes on the way ahead, level, as a walker looks.
    const engine::Vector3 ahead = Flat(corner - at);
    Face(at + (glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : engine::Vector3(0, 0, 1)) * 3.0f +
         engine::Vector3(0,
                         _character && _character->camera()
                             ? _character->camera()->transform().position().y - at.y - 0.3f
                             : 1.2f,
                         0));

    // A walker that gets nowhere takes a short detour to a random spot near by.
    if (now >= _nextProgressCheck) {
        _nextProgressCheck = now + 1.5;
        if (glm::distance(at, _lastCheckAt) < 0.3f && _fingers->moving() && _character &&
            _character->CanMove()) {
            ++_stalls;
            std::uniform_real_distribution<float> angle(0, 6.2831853f);
            const float a = angle(*_random);
            engine::NavMeshHit hit;
            if (engine::NavMesh::SamplePosition(at + engine::Vector3(std::cos(a), 0, std::sin(a)) * 1.5f, hit,
                                                1.0f, engine::NavMesh::AllAreas)) {
                _detour = true;
                _detourPoint = hit.position;
                _nextPlanAt = now + 1.5;
            }
        }
        _lastCheckAt = at;
    }
    return true;
}

bool PilotBody::PressAction(double now) {
    if (_panelUp) {
        return false;
    }
    ControlView* controls = ControlView::Instance.get();
    engine::Button* button = controls ? controls->buttonAction() : nullptr;
    if (!Pressable(button) || _fingers->tapping() || now < _nextActionAt) {
        return false;
    }
    if (!_fingers->TapWidget(*button)) {
        return false;
    }
    _nextActionAt = now + kPressPause;
    return true;
}

bool PilotBody::Focused(const engine::Transform& target) const {
    if (!_character || !_character->scanner()) {
        return false;
    }
    InteractableObject* focus = _character->scanner()->currentTarget();
    return focus && Related(&focus->transform(), &target);
}

bool PilotBody::InView(const engine::Vector3& point, float range, float cone) const {
    if (!_character || !_character->camera()) {
        return false;
    }
    const engine::Vector3 to = Flat(point - PlayerAt());
    const float distance = glm::length(to);
    const engine::Vector3 forward = Flat(_character->transform().forward());
    if (distance > range || (distance > 0.5f && glm::dot(to / distance, forward) < cone)) {
        return false;
    }
    return !engine::Physics::Linecast(_character->camera()->transform().position(), point,
                                      engine::LayerMask::GetMask({"Default", "Wall"}),
                                      engine::QueryTriggerInteraction::Ignore);
}

engine::Vector3 PilotBody::AimPoint(const engine::Transform& target) const {
    if (auto* collider = target.gameObject().GetComponent<engine::Collider>();
        collider && collider->enabled()) {
        return collider->bounds().center;
    }
    if (auto* collider = target.gameObject().GetComponentInChildren<engine::Collider>()) {
        return collider->bounds().center;
    }
    return target.position();
}

}  // namespace autoplay
