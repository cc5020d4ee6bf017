#include "autoplay/Pitfalls.h"

#include <algorithm>
#include <cmath>

#include "autoplay/AutoplayLog.h"
#include "autoplay/HouseKnowledge.h"
#include "autoplay/Navigator.h"
#include "autoplay/PilotBody.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/hazards/Granny.h"
#include "game/hazards/Trap.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/ProgressBar.h"
#include "game/player/Character.h"

namespace autoplay {

namespace {
// Traps nearer than this (flat) and ahead are disarmed, metres.
constexpr float kTrapSight = 3.5f;
// Flat metres kept between the body's middle and a known trap's when walking past it: the
// body's half width, the jaws' and a little room.
constexpr float kTrapClearance = 0.9f;
// Known traps within this (flat) bend the step around them, metres.
constexpr float kTrapHeed = 2.2f;
}  // namespace

Pitfalls::Pitfalls(PilotBody& body, const HouseKnowledge& house, AutoplayLog& log, BotStates& states)
    : _body(&body), _house(&house), _log(&log), _states(&states) {}

bool Pitfalls::CaughtInKnownTrap() const {
    return std::any_of(_seenTraps.begin(), _seenTraps.end(),
                       [](const auto& t) { return t && t->isTrapped(); });
}

void Pitfalls::Learn(engine::World& world) {
    _traps.clear();
    for (Trap* trap : world.FindObjectsOfType<Trap>(true)) {
        _traps.emplace_back(trap);
    }
    _grannies.clear();
    for (Granny* granny : world.FindObjectsOfType<Granny>(true)) {
        _grannies.emplace_back(granny);
    }
}

void Pitfalls::LookForTraps(double now) {
    if (!_body->character() || !_body->character()->camera()) {
        return;
    }
    const engine::Vector3 at = _body->PlayerAt();
    const engine::Vector3 eye = _body->character()->camera()->transform().position();
    const engine::Vector3 forward = Flat(_body->character()->transform().forward());
    for (const auto& ref : _grannies) {
        if (Granny* granny = ref.get(); granny && granny->gameObject().activeInHierarchy()) {
            Remember(*granny, at, eye);
        }
    }
    for (const auto& ref : _traps) {
        Trap* trap = ref.get();
        if (!trap || !trap->gameObject().activeInHierarchy() || !trap->isActive() || trap->isTrapped()) {
            continue;
        }
        Remember(*trap);
        if (!_states->Is(BotState::Quest)) {
            continue;
        }
        if (std::any_of(_skippedTraps.begin(), _skippedTraps.end(),
                        [&](const auto& t) { return t.get() == trap; })) {
            continue;
        }
        const engine::Vector3 p = trap->transform().position();
        const engine::Vector3 to = Flat(p - at);
        const float distance = glm::length(to);
        if (distance > kTrapSight || distance < 0.2f) {
            continue;
        }
        // In view and on the way: ahead in a narrow cone, right at the bot's feet, or where the
        // way goes next (it may turn past it).
        if (glm::dot(to / distance, forward) < (distance < 1.6f ? 0.3f : 0.85f) && !OnTheWay(p, at)) {
            continue;
        }
        const engine::Vector3 look = p + engine::Vector3(0, 0.1f, 0);
        if (engine::Physics::Linecast(eye, look, engine::LayerMask::GetMask({"Default", "Wall"}),
                                      engine::QueryTriggerInteraction::Ignore)) {
            continue;  // behind a wall
        }
        _trap = trap;
        _trapSince = now;
        _nudging = false;
        _nudgeTry = 0;
        _nudgeLonger = 0;
        _states->Go(BotState::Disarm);
        _log->Event(now, "trap: seen ahead, disarming");
        return;
    }
}

void Pitfalls::PlayDisarm(double now) {
    Trap* trap = _trap.get();
    if (!trap || !trap->isActive()) {
        if (trap && !trap->isTrapped()) {
            _log->Event(now, "trap: disarmed");
        }
        _states->Go(BotState::Quest);
        _body->nav().Clear();
        return;
    }
    // A tutorial panel over the screen takes the touches: its time is not the trap's.
    if (_body->panelUp()) {
        _trapSince = std::max(_trapSince, now - 5 + 1.0);
        _body->Stand();
        return;
    }
    const engine::Vector3 at = _body->PlayerAt();
    const engine::Vector3 p = _body->AimPoint(trap->transform());
    const float distance = FlatDistance(at, p);
    if (now - _trapSince > 5 || (distance < 0.8f && !_nudging)) {
        _skippedTraps.emplace_back(trap);
        _log->Event(now, "trap: cannot get at it, going on");
        _states->Go(BotState::Quest);
        return;
    }
    _body->Face(p);
    if (_nudging) {
        // One push of the stick is one shove of the body; then it slides to a stop.
        if (--_nudgeFrames > 0) {
            _body->StepToward(at + _nudgeDirection);
        } else {
            _body->Stand();
            if (_body->stillFrames() >= 4) {
                _nudging = false;
                const float moved = glm::distance(at, _nudgeFrom);
                if (moved > 0.2f) {
                    _stepLength = std::min(moved, 3.0f);
                }
                // Something stood in the way, or the push was too short to start the body:
                // the next shove goes another way, and a frame longer.
                if (moved < 0.1f) {
                    ++_nudgeTry;
                    _nudgeLonger = std::min(_nudgeLonger + 1, 4);
                } else {
                    _nudgeLonger = 0;
                }
            }
        }
        return;
    }
    _body->Stand();
    if (_body->stillFrames() < 4) {
        return;  // still sliding
    }
    if (_body->Focused(trap->transform())) {
        ProgressBar* bar =
            MainGamePanel::Instance ? MainGamePanel::Instance->ProgressBarImage.get() : nullptr;
        if (!trap->isDeactivating() && !(bar && bar->IsFilling())) {
            _body->PressAction(now);
        }
        return;
    }
    if (trap->isDeactivating() || now < _body->nextActionAt()) {
        return;
    }
    // Out of reach: one shove that ends about a metre from the trap, at an angle to the line
    // toward it when a straight one would overshoot.
    constexpr float kEnd = 1.1f;
    const float q = _stepLength;
    const float c = std::clamp((distance * distance + q * q - kEnd * kEnd) / (2 * distance * q), -1.0f, 1.0f);
    const float angle = std::acos(c);
    const engine::Vector3 toward = glm::normalize(Flat(p - at));
    // Either side of the line to it, then a little wider: the first whose end is open floor.
    const float angles[] = {angle, -angle, angle + 0.45f, -angle - 0.45f};
    const int count = static_cast<int>(std::size(angles));
    for (int i = 0; i < count; ++i) {
        const float a = angles[(i + _nudgeTry) % count];
        const float sn = std::sin(a), cs = std::cos(a);
        _nudgeDirection = engine::Vector3(toward.x * cs - toward.z * sn, 0, toward.x * sn + toward.z * cs);
        const engine::Vector3 end = at + _nudgeDirection * q;
        engine::NavMeshHit hit;
        const bool floor = engine::NavMesh::SamplePosition(end, hit, 1.0f, engine::NavMesh::AllAreas) &&
                           FlatDistance(hit.position, end) < 0.25f;
        const engine::Vector3 knee(0, -0.4f, 0);  // the body's middle is about 0.9 m up
        const bool clear = !engine::Physics::Linecast(at + knee, end + _nudgeDirection * 0.3f + knee,
                                                      engine::LayerMask::GetMask({"Default", "Wall"}),
                                                      engine::QueryTriggerInteraction::Ignore);
        if (floor && clear) {
            _nudgeTry = (i + _nudgeTry) % count;
            break;
        }
    }
    _nudgeFrom = at;
    _nudgeFrames = 3 + _nudgeLonger;  // the finger goes down, pushes for a frame or so, lifts
    _nudging = true;
    _body->HoldActionsUntil(now + 0.3);
}

void Pitfalls::Remember(Trap& trap) {
    if (std::any_of(_seenTraps.begin(), _seenTraps.end(), [&](const auto& t) { return t.get() == &trap; })) {
        return;
    }
    // Its jaws, a little above the floor.
    if (_body->InView(trap.transform().position() + engine::Vector3(0, 0.1f, 0), 10, 0.3f)) {
        _seenTraps.emplace_back(&trap);
    }
}

void Pitfalls::Remember(Granny& granny, const engine::Vector3& at, const engine::Vector3& eye) {
    if (std::any_of(_seenGrannies.begin(), _seenGrannies.end(),
                    [&](const auto& g) { return g.get() == &granny; })) {
        return;
    }
    const engine::Vector3 p = granny.transform().position() + engine::Vector3(0, 1, 0);
    const engine::Vector3 to = Flat(p - at);
    const float distance = glm::length(to);
    // Close by, her voice gives her away even unseen.
    if (distance < 4 && std::abs(p.y - eye.y) < 2) {
        _seenGrannies.emplace_back(&granny);
        return;
    }
    if (_body->InView(p, 10, 0.3f)) {
        _seenGrannies.emplace_back(&granny);
    }
}

bool Pitfalls::ByGranny(const engine::Vector3& p, float margin) const {
    for (const auto& ref : _seenGrannies) {
        const Granny* granny = ref.get();
        if (!granny || !granny->gameObject().activeInHierarchy()) {
            continue;
        }
        // The floor in front of her chair, where she notices whoever comes.
        const auto* collider = granny->gameObject().GetComponent<engine::Collider>();
        if (!collider) {
            continue;
        }
        const engine::Bounds b = collider->bounds();
        const engine::Vector3 d = glm::abs(p - b.center);
        if (d.x <= b.extents.x + margin && d.z <= b.extents.z + margin && d.y <= b.extents.y + 1.5f) {
            return true;
        }
    }
    return false;
}

bool Pitfalls::WayByGranny(const Navigator& way, const engine::Vector3& at) const {
    if (_seenGrannies.empty()) {
        return false;
    }
    const auto& corners = way.corners();
    engine::Vector3 from = at;
    for (size_t i = way.next(); i < corners.size(); ++i) {
        const engine::Vector3& to = corners[i];
        const float length = glm::distance(from, to);
        for (float s = 0; s < length; s += 0.4f) {
            if (ByGranny(from + (to - from) * (s / length), 0.3f)) {
                return true;
            }
        }
        from = to;
    }
    return ByGranny(from, 0.3f);
}

bool Pitfalls::TrapInTheWay(const engine::Vector3& at, const engine::Vector3& corner,
                            engine::Vector3& around) const {
    const engine::Vector3 seg = Flat(corner - at);
    const float length = glm::length(seg);
    if (length < 0.1f) {
        return false;
    }
    const engine::Vector3 dir = seg / length;
    for (const auto& ref : _seenTraps) {
        const Trap* trap = ref.get();
        if (!trap || !trap->isActive() || !trap->gameObject().activeInHierarchy() ||
            _house->OtherFloor(trap->transform().position().y, at.y - PilotBody::BodyMiddle)) {
            continue;
        }
        const engine::Vector3 rel = Flat(trap->transform().position() - at);
        const float along = glm::dot(rel, dir);
        if (along < 0 || along > std::min(length, 4.0f)) {
            continue;
        }
        const engine::Vector3 side = rel - dir * along;
        if (glm::length(side) > 0.9f) {
            continue;
        }
        // Pass it on the side the way already leans to, well clear of its jaws.
        engine::Vector3 normal(-dir.z, 0, dir.x);
        if (glm::dot(normal, side) > 0) {
            normal = -normal;
        }
        // On the floor, where the way is sought.
        around = trap->transform().position() + normal * 1.3f;
        return true;
    }
    return false;
}

engine::Vector3 Pitfalls::AroundTraps(const engine::Vector3& at, const engine::Vector3& toward) const {
    if (_states->Is(BotState::Disarm)) {
        return toward;
    }
    engine::Vector3 d = Flat(toward - at);
    const float length = glm::length(d);
    if (length < 1e-3f) {
        return toward;
    }
    d /= length;
    engine::Vector3 steer = d;
    bool bent = false;
    for (const auto& ref : _seenTraps) {
        const Trap* trap = ref.get();
        if (!trap || !trap->isActive() || trap->isTrapped() || !trap->gameObject().activeInHierarchy() ||
            _house->OtherFloor(trap->transform().position().y, at.y - PilotBody::BodyMiddle)) {
            continue;
        }
        // One lying by the place the bot is going to cannot be walked round: the way there
        // is taken as planned (or the trap disarmed).
        if (_body->nav().hasPath() &&
            FlatDistance(trap->transform().position(), _body->nav().goal()) < kTrapHeed) {
            continue;
        }
        const engine::Vector3 rel = Flat(trap->transform().position() - at);
        const float distance = glm::length(rel);
        if (distance > kTrapHeed || distance < 1e-3f) {
            continue;
        }
        // Beyond the place the bot is walking to, it is not in the way.
        if (distance > length + kTrapClearance) {
            continue;
        }
        const float along = glm::dot(rel, d);
        if (along < -0.1f) {
            continue;  // behind
        }
        const engine::Vector3 side = rel - d * along;
        const float off = glm::length(side);
        if (off > kTrapClearance) {
            continue;
        }
        // Sidestep away from the side it lies on (a trap dead ahead: to the left), harder the
        // nearer it is; right next to it, straight away from it too.
        engine::Vector3 normal(-d.z, 0, d.x);
        if (off > 1e-3f && glm::dot(normal, side) > 0) {
            normal = -normal;
        }
        const float nearness = std::clamp((kTrapHeed - distance) / (kTrapHeed - kTrapClearance), 0.0f, 1.0f);
        steer += normal * (2.5f * nearness * (kTrapClearance - off) / kTrapClearance + 0.5f * nearness);
        if (distance < kTrapClearance) {
            steer -= rel / distance * (2.0f * (kTrapClearance - distance) / kTrapClearance);
        }
        bent = true;
    }
    if (!bent || glm::length(steer) < 1e-3f) {
        return toward;
    }
    return at + glm::normalize(steer) * std::max(length, 1.0f);
}

bool Pitfalls::OnTheWay(const engine::Vector3& p, const engine::Vector3& at) const {
    if (!_body->nav().hasPath()) {
        return false;
    }
    const auto& corners = _body->nav().corners();
    engine::Vector3 from = at;
    float walked = 0;
    for (size_t i = _body->nav().next(); i < corners.size() && walked < kTrapSight; ++i) {
        const engine::Vector3 seg = Flat(corners[i] - from);
        const float length = glm::length(seg);
        if (length > 1e-3f) {
            const float along = std::clamp(glm::dot(Flat(p - from), seg / length), 0.0f, length);
            if (FlatDistance(from + seg / length * along, p) < kTrapClearance &&
                walked + along < kTrapSight) {
                return true;
            }
        }
        walked += length;
        from = corners[i];
    }
    return false;
}

}  // namespace autoplay
