#include "autoplay/Evasion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "autoplay/AutoplayLog.h"
#include "autoplay/DangerSense.h"
#include "autoplay/HouseKnowledge.h"
#include "autoplay/PilotBody.h"
#include "autoplay/Pitfalls.h"
#include "autoplay/ThreatGuess.h"
#include "autoplay/TouchFingers.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/physics/Collider.h"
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
// Seconds by a hiding place without the crosshair on it before another side is tried.
constexpr double kHideAimPatience = 0.6;
// A door's creak carries about this far (walking metres) to a monster, a little more to be safe.
constexpr float kDoorHeard = 10;
}  // namespace

Evasion::Evasion(PilotBody& body, const Pitfalls& pitfalls, const DangerSense& danger, ThreatGuess& guess,
                 const HouseKnowledge& house, AutoplayLog& log, BotStates& states)
    : _body(&body),
      _pitfalls(&pitfalls),
      _danger(&danger),
      _guess(&guess),
      _house(&house),
      _log(&log),
      _states(&states) {}

void Evasion::AfterBlow() {
    _nextChaseHideTry = 0;
}

void Evasion::Begin(engine::World& world, bool ghost) {
    _ghost = ghost;
    LookForFurniture(world);
}

void Evasion::GetAwayBeforehand(double now) {
    if (!StartHiding(now, true) && StartFleeing(now)) {
        _fleeBeforehand = true;
        _heardWhileFleeing = false;
    }
}

bool Evasion::StartHiding(double now, bool beforehand, float nearby) {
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
        if (_pitfalls->ByGranny(p, 1.0f)) {
            continue;
        }
        if (!probe.Plan(at, p) || !probe.complete()) {
            continue;
        }
        float length = probe.Remaining(at);
        if (length > reach) {
            continue;
        }
        if (_pitfalls->WayByGranny(probe, at)) {
            length += 15;
        }
        if (chase && _guess->SeenAtEnd(probe, length, now)) {
            continue;
        }
        // Not toward the monster, nor next to where it is going (a place by the end of a flight
        // is away from it already: the way there was chosen so).
        if (_guess->hasThreat() && nearby <= 0) {
            engine::Vector3 corner;
            const engine::Vector3 toThreat = Flat(_guess->at() - at);
            if (probe.Steer(at, corner) && glm::length(Flat(corner - at)) > 0.1f &&
                glm::length(toThreat) > 0.1f &&
                glm::dot(glm::normalize(Flat(corner - at)), glm::normalize(toThreat)) > 0.5f) {
                length += 15;
            }
            // Unseen, a place right where it is going is safe (it only searches where it saw
            // the player slip in); with it close already, a place beside it is not.
            if (!beforehand && FlatDistance(p, _guess->at()) < 6) {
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
    _hideSide = 0;
    _hideArrivedAt = -1;
    _hideFrom = _danger->distance();
    _body->nav().Clear();
    _log->Event(now, beforehand
                         ? "danger: it heard that, going to hide in " + best->gameObject().name()
                         : "danger: the monster is near, going to hide in " + best->gameObject().name());
    return true;
}

bool Evasion::StartFleeing(double now) {
    const engine::Vector3 at = _body->PlayerAt();
    if (_danger->arrowShown() && _body->character()) {
        // Right behind.
        _guess->Believe(at - Flat(_body->character()->transform().forward()) * 3.0f, now);
    }
    const engine::Vector3 threat = _guess->hasThreat() ? _guess->at() : at;
    engine::Vector3 away = Flat(at - threat);
    const bool hasAway = glm::length(away) > 0.5f;
    if (hasAway) {
        away = glm::normalize(away);
    }
    Navigator probe;
    float bestScore = -1e9f;
    bool found = false;
    engine::NavMeshHit onMap;
    const bool threatOnMap = _guess->hasThreat() && engine::NavMesh::SamplePosition(
                                                        threat - engine::Vector3(0, PilotBody::BodyMiddle, 0),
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
            if (_pitfalls->ByGranny(hit.position, 1.0f) || _pitfalls->WayByGranny(probe, at)) {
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
                lead = _chaserWay.Remaining(threatAt) - length * _house->chaseSpeed() / _body->walkSpeed();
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

void Evasion::PlayFlee(double now, float dt) {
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
                _guess->Suppose(at + glm::normalize(heading) * 4.0f);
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
    if (_guess->hasThreat()) {
        _body->Face(_guess->at() + engine::Vector3(0, 1.5f, 0));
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

void Evasion::PlayHide(double now, float dt) {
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
    // Not before the way there is planned: without it the check would judge the spot the bot
    // stands on, with the chaser at its heels, and give up a place it chose a frame ago.
    const bool focused = _body->Focused(place->transform());
    if (_danger->chased() && now >= _nextHideCheck && (focused || _body->nav().hasPath())) {
        _nextHideCheck = now + 0.25;
        // Aimed at it already, one press is all that is left.
        seen = focused ? _guess->SeenAtEnd(_noWay, 0, now, 0.2f)
                       : _guess->SeenAtEnd(_body->nav(), _body->nav().Remaining(_body->PlayerAt()), now);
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
                _guess->Believe(at + glm::normalize(ahead) * std::min(_danger->distance(), 8.0f), now);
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
        if (now < _guess->rageUntil() + 0.1) {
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
    const engine::Vector3 standAt = _hideSide == 0 ? aim : _hideSidePoint;
    if (FlatDistance(_body->PlayerAt(), standAt) < kReach) {
        _body->Stand();
        _body->Face(aim);
        if (_hideArrivedAt < 0) {
            _hideArrivedAt = now;
        }
        // Where the way ends the crosshair may not find it: another side soon, rather than
        // standing there until the monster comes.
        if (now - _hideArrivedAt > kHideAimPatience) {
            TryAnotherSide(*place, aim);
        }
        return;
    }
    if (!_body->WalkTo(standAt, now, dt)) {
        _body->StepToward(standAt);
        _body->Face(aim);
    }
}

void Evasion::TryAnotherSide(SavePlace& place, const engine::Vector3& aim) {
    // Its front first, then its back and sides, then between them.
    static constexpr std::array<float, 8> kSides{0,          3.1415927f,  1.5707964f, -1.5707964f,
                                                 0.7853982f, -0.7853982f, 2.3561945f, -2.3561945f};
    const float side = kSides[static_cast<size_t>(_hideSide) % kSides.size()];
    ++_hideSide;
    const engine::Vector3 front = Flat(place.transform().forward());
    const float base = glm::length(front) > 0.1f ? std::atan2(front.z, front.x) : 0.0f;
    const float a = base + side;
    engine::NavMeshHit hit;
    const engine::Vector3 probe = aim + engine::Vector3(std::cos(a), 0, std::sin(a)) * 1.1f;
    _hideSidePoint =
        engine::NavMesh::SamplePosition(probe, hit, 1.5f, engine::NavMesh::AllAreas) ? hit.position : aim;
    _hideArrivedAt = -1;
    _body->nav().Clear();
}

void Evasion::StayHidden(double now) {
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

bool Evasion::ListenOnComingOut(double now) {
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

void Evasion::LookForFurniture(engine::World& world) {
    _places.clear();
    for (SavePlace* place : world.FindObjectsOfType<SavePlace>(true)) {
        _places.emplace_back(place);
    }
    _doors.clear();
    for (auto* door : world.FindObjectsOfType<Assets::Scripts::Enviroment::Door>()) {
        _doors.emplace_back(door);
    }
}

bool Evasion::ShutDoorAhead(const engine::Vector3& at, const engine::Vector3& toward) const {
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

bool Evasion::HoldAtDoor(const engine::Vector3& at, const engine::Vector3& toward) const {
    if (_ghost || _danger->chased() || _danger->arrowShown() || !_danger->heartBeating()) {
        return false;
    }
    if (!_states->Is(BotState::Quest) && !(_states->Is(BotState::GoHide) && _hideBeforehand)) {
        return false;
    }
    return _danger->distance() < kDoorHeard && ShutDoorAhead(at, toward);
}

}  // namespace autoplay
