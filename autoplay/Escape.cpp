#include "autoplay/Escape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "autoplay/AutoplayLog.h"
#include "autoplay/DangerSense.h"
#include "autoplay/Hazards.h"
#include "autoplay/HouseKnowledge.h"
#include "autoplay/Senses.h"
#include "autoplay/PilotBody.h"
#include "autoplay/TouchFingers.h"
#include "game/enemies/Door.h"
#include "game/interaction/InteractableObject.h"
#include "game/interaction/SavePlace.h"
#include "game/player/Character.h"

namespace autoplay {

namespace {
// A hide is not left before the heart has been calm this long, seconds.
constexpr float kCalmBeforeLeaving = 6;
// Hidden, a calm this long is enough: the bot listens again on coming out.
constexpr float kCalmBeforeComingOut = 3;
// Hidden, the bot may come out with the heart still beating once it has said this long that
// the monster goes off, no nearer than this (walking metres), and not before this long inside.
constexpr double kGoingOffFor = 2;
constexpr float kComeOutBeating = 10;
constexpr double kShortestHide = 8;
// Longest stay in a hiding place, seconds.
constexpr double kLongestHide = 40;
// Metres of walking the heart must say it is off before a long stay ends.
constexpr float kLeaveAfterLongHide = 9;
// Metres per second the player walks (the body runs on a little past its pace: faster than any monster).
constexpr float kWalkSpeed = 4.5f;
// Metres behind within which a chaser has the player in reach (its blow, and a little more).
constexpr float kCaughtGap = 2.5f;
// Height above the floor of the monster's eyes, metres.
constexpr float kMonsterEye = 1.7f;
// Metres between two remembered steps of the bot's own way.
constexpr float kCrumb = 0.5f;
// Seconds after a noise it made during which the bot expects the monster to come.
constexpr double kExpectFor = 20;
// Hidden beforehand, seconds to wait for a monster that may not come.
constexpr double kWaitForIt = 15;
// A hiding place farther than this along the way is no use, metres.
constexpr float kHideReach = 26;
// In a chase, which only a hiding place ends (it runs faster than the player walks), farther.
constexpr float kChaseHideReach = 24;
// A hiding place this near the end of a flight (walking metres) is taken when it comes on.
constexpr float kFlightEndHide = 8;
// On the way to a hiding place, the heart quickening this fast (metres per second) for this
// long (seconds) says the way leads into it.
constexpr float kIntoItClosing = 3.5f;
constexpr double kIntoItAfter = 0.8;
// A flight longer than this (walking metres) is no flight.
constexpr float kFleeReach = 30;
// Seconds the bot stands listening by a hiding place it has just come out of.
constexpr double kListenOnComingOut = 1.5;
// A door's creak carries about this far (walking metres) to a monster, a little more to be safe.
constexpr float kDoorHeard = 10;
}  // namespace

Escape::Escape(PilotBody& body, const Hazards& hazards, const DangerSense& danger, const HouseKnowledge& house,
               AutoplayLog& log, BotStates& states)
    : _body(&body), _hazards(&hazards), _danger(&danger), _house(&house), _log(&log), _states(&states) {}

void Escape::Begin(engine::World& world, bool ghost) {
    _ghost = ghost;
    LookForFurniture(world);
}

void Escape::NoiseHeard(double now) {
    // The monster heard this: it is on its way to where the player stands now.
    _threat = _body->PlayerAt();
    _hasThreat = true;
    _expectUntil = now + kExpectFor;
    _log->Event(now, "noise heard: the ear blinks");
}

void Escape::ChaseStarts(double now) {
    if (now - _threatAt < 3) {
        // It comes from where the heart last told it was, then runs the bot's own way.
        const engine::Vector3 down(0, PilotBody::BodyMiddle, 0);
        _trail[0] = _threat - down;
        _trail[1] = _body->PlayerAt() - down;
        _trailHead = 2;
        _trailCount = 2;
    }
}

void Escape::CountBlows(double now) {
    if (Character* character = _body->character()) {
        const int health = character->healthPoint();
        if (_health >= 0 && health < _health) {
            // Slipping in while it roars is no use (it comes straight for the place once done),
            // but it is the time to get well away.
            _rageUntil = now + _house->rageSeconds();
            _nextChaseHideTry = 0;
            _log->Event(now, "hurt: a blow, it roars a moment");
        }
        _health = health;
    }
}

void Escape::GetAwayBeforehand(double now) {
    if (!StartHiding(now, true) && StartFleeing(now)) {
        _fleeBeforehand = true;
        _heardWhileFleeing = false;
    }
}

void Escape::TrackThreat(double now) {
    if (now < _nextThreatCheck) {
        return;
    }
    const double span = now - _threatCheckAt;
    const engine::Vector3 at = _body->PlayerAt();
    const engine::Vector3 moved = Flat(at - _threatCheckFrom);
    _nextThreatCheck = now + 0.4;
    _threatCheckAt = now;
    _threatCheckFrom = at;
    if (span <= 0 || span > 1 || !_danger->heartBeating() || !std::isfinite(_danger->distance())) {
        return;
    }
    const float speed = glm::length(moved) / static_cast<float>(span);
    if (speed < 0.8f) {
        return;
    }
    // Walking one way, the heart tells whether that way leads to the monster or from it.
    const engine::Vector3 heading = moved / glm::length(moved);
    const float closing = _danger->closing();
    if (closing > speed + 0.5f) {
        _threat = at + heading * _danger->distance();
        _hasThreat = true;
        _intoItAt = now;
        _threatAt = now;
    } else if (closing < -0.5f * speed) {
        _threat = at - heading * _danger->distance();
        _hasThreat = true;
        _threatAt = now;
    }
}

bool Escape::StartHiding(double now, bool beforehand, float nearby) {
    const engine::Vector3 at = _body->PlayerAt();
    // Seen slipping in, it tears the place open: while the chase is on, only a place it will
    // not see the bot reach (round a corner, or once it has lost ground) still saves the player.
    const bool chase = _danger->chased() && !beforehand;
    const float reach = nearby > 0 ? nearby : _danger->chased() ? kChaseHideReach : kHideReach;
    SavePlace* best = nullptr;
    float bestLength = reach + 1;
    Navigator probe;
    for (const auto& place : _places) {
        if (!place || !place->gameObject().activeInHierarchy()) {
            continue;
        }
        const engine::Vector3 p = place->transform().position();
        if (FlatDistance(at, p) > bestLength) {
            continue;
        }
        // By the old woman: getting out again calls the monster back.
        if (_hazards->ByGranny(p, 1.0f)) {
            continue;
        }
        if (!probe.Plan(at, p) || !probe.complete()) {
            continue;
        }
        float length = probe.Remaining(at);
        if (length > reach) {
            continue;
        }
        if (_hazards->WayByGranny(probe, at)) {
            length += 15;
        }
        if (chase && SeenAtEnd(probe, length, now)) {
            continue;
        }
        // Not toward the monster, nor next to where it is going (a place by the end of a flight
        // is away from it already: the way there was chosen so).
        if (_hasThreat && nearby <= 0) {
            engine::Vector3 corner;
            const engine::Vector3 toThreat = Flat(_threat - at);
            if (probe.Steer(at, corner) && glm::length(Flat(corner - at)) > 0.1f &&
                glm::length(toThreat) > 0.1f &&
                glm::dot(glm::normalize(Flat(corner - at)), glm::normalize(toThreat)) > 0.5f) {
                length += 15;
            }
            // Unseen, a place right where it is going is safe (it only searches where it saw
            // the player slip in); with it close already, a place beside it is not.
            if (!beforehand && FlatDistance(p, _threat) < 6) {
                length += 10;
            }
        }
        if (length < bestLength) {
            bestLength = length;
            best = place.get();
        }
    }
    _noHideUntil = now + 4;  // looked: not again at once, whatever was found
    if (!best) {
        return false;
    }
    _hideBeforehand = beforehand;
    _place = best;
    _states->Go(BotState::GoHide);
    _hideStarted = now;
    _hideFrom = _danger->distance();
    _body->nav().Clear();
    _log->Event(now, beforehand
                         ? "danger: it heard that, going to hide in " + best->gameObject().name()
                         : "danger: the monster is near, going to hide in " + best->gameObject().name());
    return true;
}

bool Escape::StartFleeing(double now) {
    const engine::Vector3 at = _body->PlayerAt();
    if (_danger->arrowShown() && _body->character()) {
        // Right behind.
        _threat = at - Flat(_body->character()->transform().forward()) * 3.0f;
        _hasThreat = true;
        _threatAt = now;
    }
    const engine::Vector3 threat = _hasThreat ? _threat : at;
    engine::Vector3 away = Flat(at - threat);
    const bool hasAway = glm::length(away) > 0.5f;
    if (hasAway) {
        away = glm::normalize(away);
    }
    Navigator probe;
    float bestScore = -1e9f;
    bool found = false;
    engine::NavMeshHit onMap;
    const bool threatOnMap =
        _hasThreat && engine::NavMesh::SamplePosition(threat - engine::Vector3(0, PilotBody::BodyMiddle, 0),
                                                      onMap, 3.0f, engine::NavMesh::AllAreas);
    const engine::Vector3 threatAt = onMap.position;
    constexpr int kDirections = 16;
    // This floor; chased, the other one too (down or up the stairs: the only way out of the
    // upper floor's dead-end rooms; unchased, the other monster may be there).
    const float feet = at.y - PilotBody::BodyMiddle;
    const float otherFloor = _house->OtherFloorFrom(feet) - feet;
    for (float radius : {5.0f, 9.0f, 13.0f, -5.0f, -9.0f, -13.0f}) {
        if (radius < 0 && (!_danger->chased() || !std::isfinite(otherFloor))) {
            break;
        }
        for (int i = 0; i < kDirections; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kDirections;
            const engine::Vector3 dir(std::cos(a), 0, std::sin(a));
            const engine::Vector3 floor(0, radius < 0 ? otherFloor : 0, 0);
            engine::NavMeshHit hit;
            if (!engine::NavMesh::SamplePosition(at + floor + dir * std::abs(radius), hit, 1.5f,
                                                 engine::NavMesh::AllAreas)) {
                continue;
            }
            if (!probe.Plan(at, hit.position) || !probe.complete()) {
                continue;
            }
            const float length = probe.Remaining(at);
            if (length > kFleeReach) {
                continue;
            }
            // Past the old woman, she would call it after the bot.
            if (_hazards->ByGranny(hit.position, 1.0f) || _hazards->WayByGranny(probe, at)) {
                continue;
            }
            // By a way that does not start toward the monster, to where the bot is furthest ahead
            // of it: it has to walk there too (round the walls, as the map shows), slower than
            // the player; a dead-end corner by its way in leaves no lead.
            engine::Vector3 corner;
            float start = 0;
            if (hasAway && probe.Steer(at, corner) && glm::length(Flat(corner - at)) > 0.1f) {
                start = glm::dot(glm::normalize(Flat(corner - at)), away);
            }
            float lead = FlatDistance(hit.position, threat) - 0.25f * length;
            if (threatOnMap && _chaserWay.Plan(threatAt, hit.position) && _chaserWay.complete()) {
                lead = _chaserWay.Remaining(threatAt) - length * _house->chaseSpeed() / kWalkSpeed;
            }
            const float score = lead + 4.0f * start;
            if (score > bestScore) {
                bestScore = score;
                _fleePoint = hit.position;
                found = true;
            }
        }
    }
    _noHideUntil = now + 4;
    if (!found) {
        return false;
    }
    if (!_states->Is(BotState::Flee)) {
        _fleeBeforehand = false;
        _log->Event(now, _danger->Near()
                             ? "danger: the monster is near and no hiding place is at hand, getting away"
                             : "danger: it heard that, getting away from here");
    }
    if (!_states->Is(BotState::Flee)) {
        _fleeSince = now;  // one flight however often it turns
    }
    _states->Go(BotState::Flee);
    _fleeCheckAt = now + 0.4;
    _fleeArrived = false;
    _body->nav().Clear();
    return true;
}

void Escape::PlayFlee(double now, float dt) {
    if (_danger->heartBeating()) {
        _heardWhileFleeing = true;
    }
    const bool gone = _heardWhileFleeing || !_fleeBeforehand || now - _fleeSince > kWaitForIt;
    if ((gone && _danger->calmFor() >= kCalmBeforeLeaving) || now - _fleeSince > kLongestHide) {
        _fleeBeforehand = false;
        _states->Go(BotState::Quest);
        _body->nav().Clear();
        _noHideUntil = now + 6;
        _log->Event(now, "danger: calm again, back to the goal");
        return;
    }
    // Chased, it cannot be outrun: a hiding place as soon as one can be reached unseen.
    if (_danger->chased() && now >= _nextChaseHideTry) {
        _nextChaseHideTry = now + 0.3;
        if (StartHiding(now)) {
            return;
        }
    }
    const engine::Vector3 at = _body->PlayerAt();
    if (!_fleeArrived) {
        // Walking into it: the heart quickens faster than the monster alone would make it.
        if (now >= _fleeCheckAt) {
            _fleeCheckAt = now + 0.4;
            engine::Vector3 heading = Flat(_fleePoint - at);
            if (_danger->closing() > 3.0f && glm::length(heading) > 0.5f) {
                _threat = at + glm::normalize(heading) * 4.0f;
                _hasThreat = true;
                StartFleeing(now);
                return;
            }
        }
        if (FlatDistance(at, _fleePoint) < 0.6f || !_body->WalkTo(_fleePoint, now, dt)) {
            _fleeArrived = true;
            _body->Stand();
        }
        return;
    }
    // Chased, standing lets it catch up: on to the next place ahead of it.
    if (_danger->chased()) {
        if (now >= _fleeCheckAt) {
            _fleeCheckAt = now + 0.3;
            if (StartFleeing(now)) {
                return;
            }
        }
        _body->Stand();
        return;
    }
    _body->Stand();
    // Watch the way it would come from.
    if (_hasThreat) {
        _body->Face(_threat + engine::Vector3(0, 1.5f, 0));
    }
    // Still coming nearer where the bot waits: into a place here while it cannot see the bot
    // yet (unseen, it only looks round the room and goes), else further on.
    const bool coming = _danger->Near() && _danger->closing() > 0.5f;
    if ((coming || _danger->Imminent()) && now >= _fleeCheckAt) {
        _fleeCheckAt = now + 0.5;
        if (!StartHiding(now, false, kFlightEndHide) && !StartHiding(now)) {
            StartFleeing(now);
        }
    }
}

void Escape::PlayHide(double now, float dt) {
    SavePlace* place = _place.get();
    if (!place || (!_hideBeforehand && _danger->calmFor() > 2) || now - _hideStarted > 20) {
        _states->Go(BotState::Quest);
        _body->nav().Clear();
        _noHideUntil = now + 6;
        return;
    }
    // Seen on the way there, or the way leads into it: not there. Into it only when the heart
    // has quickened all the way so far, faster than the monster walks: a moment's jump (round
    // a doorway, between the two monsters) is no reason to turn back.
    const double walked = now - _hideStarted;
    const bool intoIt = walked >= kIntoItAfter && std::isfinite(_hideFrom) &&
                        std::isfinite(_danger->distance()) &&
                        (_hideFrom - _danger->distance()) / static_cast<float>(walked) > kIntoItClosing &&
                        FlatDistance(_body->PlayerAt(), place->transform().position()) > 3.0f;
    bool seen = false;
    if (_danger->chased() && now >= _nextHideCheck) {
        _nextHideCheck = now + 0.25;
        // Aimed at it already, one press is all that is left.
        seen = _body->Focused(place->transform())
                   ? SeenAtEnd(_noWay, 0, now, 0.2f)
                   : SeenAtEnd(_body->nav(),
                               _body->nav().hasPath() ? _body->nav().Remaining(_body->PlayerAt()) : 0, now);
    }
    if (seen || intoIt) {
        _states->Go(BotState::Quest);
        _noHideUntil = 0;
        if (intoIt) {
            // It is ahead on the way there: another place, not that way, before running.
            const engine::Vector3 at = _body->PlayerAt();
            engine::Vector3 corner;
            engine::Vector3 ahead = Flat(place->transform().position() - at);
            if (_body->nav().Steer(at, corner) && glm::length(Flat(corner - at)) > 0.5f) {
                ahead = Flat(corner - at);
            }
            if (glm::length(ahead) > 0.1f) {
                _threat = at + glm::normalize(ahead) * std::min(_danger->distance(), 8.0f);
                _hasThreat = true;
                _threatAt = now;
            }
        }
        if (!StartHiding(now)) {
            StartFleeing(now);
        }
        return;
    }
    if (_body->character()->SavePlaceType() == SavePlaceType::Bed ||
        _body->character()->SavePlaceType() == SavePlaceType::Cupboard) {
        _states->Go(BotState::Hidden);
        _hiddenSince = now;
        _offSince = -1;
        _heardWhileHidden = false;
        _log->Event(now, "hide: in " + place->gameObject().name());
        return;
    }
    const engine::Vector3 aim = _body->AimPoint(place->transform());
    if (_body->Focused(place->transform())) {
        _body->Stand();
        _body->Face(aim);
        // Still roaring after its blow: it would come straight for the place.
        if (now < _rageUntil + 0.1) {
            return;
        }
        auto* scanner = _body->character()->scanner();
        // The press after a use cancels: a leftover use is undone first.
        if (scanner && scanner->isInteract()) {
            _body->PressAction(now);
            return;
        }
        _body->PressAction(now);
        return;
    }
    if (FlatDistance(_body->PlayerAt(), aim) < kReach) {
        _body->Stand();
        _body->Face(aim);
        return;
    }
    if (!_body->WalkTo(aim, now, dt)) {
        _body->StepToward(aim);
        _body->Face(aim);
    }
}

void Escape::StayHidden(double now) {
    _body->Stand();
    _body->fingers().StopLooking();
    const bool inside = _body->character()->SavePlaceType() == SavePlaceType::Bed ||
                        _body->character()->SavePlaceType() == SavePlaceType::Cupboard;
    if (!inside) {
        _states->Go(BotState::Listen);
        _body->nav().Clear();
        _log->Event(now, "leave: out of hiding");
        _leftPlace = _place;
        _leftAt = now;
        _leftDistance = _danger->distance();
        // A short pause, not a long one: a heart that starts again soon after is a monster
        // coming back, and the way back in is right here. Out while it beats, the bot means to
        // walk on past a monster going off.
        _noHideUntil = now + (_danger->heartBeating() ? kListenOnComingOut + 3 : 2);
        return;
    }
    if (_danger->heartBeating()) {
        _heardWhileHidden = true;
    }
    if (!_danger->heartBeating() || _danger->closing() > 0.2f) {
        _offSince = -1;
    } else if (_danger->closing() < -0.2f && _offSince < 0) {
        _offSince = now;
    }
    const bool goingOff = _offSince >= 0 && now - _offSince >= kGoingOffFor &&
                          now - _hiddenSince > kShortestHide && _danger->distance() >= kComeOutBeating;
    // Out once it has come and gone; hidden beforehand, also once it has not come for a while.
    const bool gone = _heardWhileHidden || !_hideBeforehand || now - _hiddenSince > kWaitForIt;
    // A long stay ends only with the heart saying it is well off and not coming nearer.
    const bool tooLong = now - _hiddenSince > kLongestHide && _danger->distance() >= kLeaveAfterLongHide &&
                         _danger->closing() <= 0.2f;
    if ((gone && (_danger->calmFor() >= kCalmBeforeComingOut || goingOff)) || tooLong) {
        _body->PressAction(now);
    }
}

bool Escape::ListenOnComingOut(double now) {
    SavePlace* place = _leftPlace.get();
    if (!place || now - _leftAt > kListenOnComingOut || _ghost || _danger->chased() ||
        !place->gameObject().activeInHierarchy()) {
        _leftPlace = nullptr;
        _states->Go(BotState::Quest);
        return false;
    }
    // Standing still, a quickening heart is the monster walking this way.
    const float near = std::min(DangerSense::NearDistance, _leftDistance - 1.5f);
    if (_danger->distance() >= near && !(_danger->heartBeating() && _danger->closing() > 1.0f)) {
        _body->Stand();
        _body->fingers().StopLooking();
        return true;
    }
    // Not seen yet: inside again, it passes by as it did before.
    _leftPlace = nullptr;
    _place = place;
    _hideBeforehand = true;
    _hideStarted = now;
    _states->Go(BotState::GoHide);
    _body->nav().Clear();
    _log->Event(now, "danger: the heart again just out, back into " + place->gameObject().name());
    return false;
}

void Escape::LookForFurniture(engine::World& world) {
    _places.clear();
    for (SavePlace* place : world.FindObjectsOfType<SavePlace>(true)) {
        _places.emplace_back(place);
    }
    _doors.clear();
    for (auto* door : world.FindObjectsOfType<Assets::Scripts::Enviroment::Door>()) {
        _doors.emplace_back(door);
    }
}

bool Escape::ShutDoorAhead(const engine::Vector3& at, const engine::Vector3& toward) const {
    engine::Vector3 d = Flat(toward - at);
    const float length = glm::length(d);
    if (length < 1e-3f) {
        return false;
    }
    d /= length;
    for (const auto& ref : _doors) {
        const auto* door = ref.get();
        if (!door || door->isOpen() || !door->gameObject().activeInHierarchy()) {
            continue;
        }
        const auto* collider = door->gameObject().GetComponent<engine::Collider>();
        if (!collider || !collider->enabled()) {
            continue;
        }
        const engine::Bounds b = collider->bounds();
        // A door swings open for whoever comes up to it: the body's width short of its frame.
        for (float s : {0.3f, 0.7f}) {
            const engine::Vector3 p = at + d * std::min(s, length + 0.3f);
            const engine::Vector3 off = glm::abs(p - b.center);
            if (off.x <= b.extents.x + 0.35f && off.z <= b.extents.z + 0.35f &&
                !_house->OtherFloor(at.y, b.center.y)) {
                return true;
            }
        }
    }
    return false;
}

bool Escape::HoldAtDoor(const engine::Vector3& at, const engine::Vector3& toward) const {
    if (_ghost || _danger->chased() || _danger->arrowShown() || !_danger->heartBeating()) {
        return false;
    }
    if (!_states->Is(BotState::Quest) && !(_states->Is(BotState::GoHide) && _hideBeforehand)) {
        return false;
    }
    return _danger->distance() < kDoorHeard && ShutDoorAhead(at, toward);
}

void Escape::Spot(const Senses& senses, double now) {
    if (_ghost) {
        return;
    }
    const engine::Vector3 at = _body->PlayerAt();
    float nearest = Senses::FarSight;
    for (const Senses::Sighting& seen : senses.monsters()) {
        // Not down the stairwell: the one on this floor is the one to get away from.
        if (_house->OtherFloor(seen.feet.y, at.y - PilotBody::BodyMiddle)) {
            continue;
        }
        const float d = FlatDistance(at, seen.feet);
        if (d < nearest) {
            nearest = d;
            _threat = seen.feet + engine::Vector3(0, PilotBody::BodyMiddle, 0);
            _hasThreat = true;
            _threatAt = now;
        }
    }
    const bool inSight = nearest < Senses::FarSight;
    if (inSight && !SeenWithin(Senses::FarSight)) {
        _log->Event(now, "seen: the monster, " + std::to_string(std::lround(nearest)) + " m off");
    }
    _seenDistance = inSight ? nearest : std::numeric_limits<float>::infinity();
}

void Escape::KeepTrail() {
    const engine::Vector3 at = _body->PlayerAt() - engine::Vector3(0, PilotBody::BodyMiddle, 0);
    if (_trailCount > 0 && FlatDistance(_trail[(_trailHead + kTrail - 1) % kTrail], at) < kCrumb) {
        return;
    }
    _trail[_trailHead] = at;
    _trailHead = (_trailHead + 1) % kTrail;
    _trailCount = std::min(_trailCount + 1, kTrail);
}

engine::Vector3 Escape::BackFrom(const Navigator& way, float gap, bool mine) const {
    const engine::Vector3 feet = _body->PlayerAt() - engine::Vector3(0, PilotBody::BodyMiddle, 0);
    const auto& corners = way.corners();
    const bool onWay = way.hasPath() && !corners.empty();
    engine::Vector3 p = onWay ? corners.back() : feet;
    float left = gap;
    // One stretch back toward `q`; true once `gap` metres are walked.
    auto back = [&](const engine::Vector3& q) {
        const float l = FlatDistance(p, q);
        if (l >= left) {
            p += (q - p) * (left / std::max(l, 1e-4f));
            return true;
        }
        left -= l;
        p = q;
        return false;
    };
    if (onWay) {
        for (size_t i = corners.size() - 1; i > way.next() && i > 0; --i) {
            if (back(corners[i - 1])) {
                return p;
            }
        }
        if (!mine) {
            back(corners.front());
            return p;
        }
        if (back(feet)) {
            return p;
        }
    }
    for (int k = 0; k < _trailCount; ++k) {
        if (back(_trail[(_trailHead + kTrail - 1 - k) % kTrail])) {
            return p;
        }
    }
    return p;
}

bool Escape::SeenAtEnd(const Navigator& way, float length, double now, float slipIn) {
    const float d = _danger->distance();
    if (!std::isfinite(d)) {
        return false;
    }
    const float still = static_cast<float>(std::max(0.0, _rageUntil - now));
    // Slipping in while it still roars is no use: there first, the bot waits for it to end.
    const float t = std::max(length / kWalkSpeed + slipIn, still + 0.2f);
    const engine::Vector3 end = way.hasPath() && !way.corners().empty()
                                    ? way.corners().back()
                                    : _body->PlayerAt() - engine::Vector3(0, PilotBody::BodyMiddle, 0);
    // It runs the way from where it is to the place down while the bot walks there and slips
    // in, except while it roars; where it is: back along the bot's own way.
    const engine::Vector3 chaser = BackFrom(_noWay, d);
    float run = d + length;
    const bool planned = _chaserWay.Plan(chaser, end) && _chaserWay.complete();
    if (planned) {
        run = std::min(run, _chaserWay.Remaining(chaser));
    }
    const float gap = run - _house->chaseSpeed() * std::max(0.0f, t - still);
    if (gap < kCaughtGap) {
        return true;
    }
    if (gap >= _house->sightReach()) {
        return false;
    }
    const engine::Vector3 eye = (planned ? BackFrom(_chaserWay, gap, false) : BackFrom(way, gap)) +
                                engine::Vector3(0, kMonsterEye, 0);
    const engine::Vector3 body = end + engine::Vector3(0, PilotBody::BodyMiddle, 0);
    const engine::Vector3 line = body - eye;
    const float span = glm::length(line);
    if (span < 0.6f) {
        return true;
    }
    // Short of the body, which would stop the line itself.
    return !engine::Physics::Linecast(eye, eye + line * ((span - 0.4f) / span),
                                      engine::LayerMask::GetMask({"Default", "Wall"}),
                                      engine::QueryTriggerInteraction::Ignore);
}

}  // namespace autoplay
