#include "autoplay/ThreatGuess.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "autoplay/AutoplayLog.h"
#include "autoplay/DangerSense.h"
#include "autoplay/HouseKnowledge.h"
#include "autoplay/PilotBody.h"
#include "autoplay/Senses.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "game/player/Character.h"

namespace autoplay {

namespace {
// Metres behind within which a chaser has the player in reach (its blow, and a little more).
constexpr float kCaughtGap = 2.5f;
// Height above the floor of the monster's eyes, metres.
constexpr float kMonsterEye = 1.7f;
// Metres between two remembered steps of the bot's own way.
constexpr float kCrumb = 0.5f;
// Seconds after a noise it made during which the bot expects the monster to come.
constexpr double kExpectFor = 20;
}  // namespace

ThreatGuess::ThreatGuess(const PilotBody& body, const DangerSense& danger, const HouseKnowledge& house,
                         AutoplayLog& log)
    : _body(&body), _danger(&danger), _house(&house), _log(&log) {}

void ThreatGuess::Believe(const engine::Vector3& at, double now) {
    Suppose(at);
    _threatAt = now;
}

void ThreatGuess::Suppose(const engine::Vector3& at) {
    _threat = at;
    _hasThreat = true;
}

void ThreatGuess::NoiseHeard(double now) {
    // The monster heard this: it is on its way to where the player stands now.
    _threat = _body->PlayerAt();
    _hasThreat = true;
    _expectUntil = now + kExpectFor;
    _log->Event(now, "noise heard: the ear blinks");
}

void ThreatGuess::ChaseStarts(double now) {
    if (now - _threatAt < 3) {
        // It comes from where the heart last told it was, then runs the bot's own way.
        const engine::Vector3 down(0, PilotBody::BodyMiddle, 0);
        _trail[0] = _threat - down;
        _trail[1] = _body->PlayerAt() - down;
        _trailHead = 2;
        _trailCount = 2;
    }
}

bool ThreatGuess::CountBlows(double now) {
    bool blow = false;
    if (Character* character = _body->character()) {
        const int health = character->healthPoint();
        if (_health >= 0 && health < _health) {
            // Slipping in while it roars is no use (it comes straight for the place once done),
            // but it is the time to get well away.
            _rageUntil = now + _house->rageSeconds();
            blow = true;
            _log->Event(now, "hurt: a blow, it roars a moment");
        }
        _health = health;
    }
    return blow;
}

void ThreatGuess::TrackThreat(double now) {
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

void ThreatGuess::Spot(const Senses& senses, double now) {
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

void ThreatGuess::KeepTrail() {
    const engine::Vector3 at = _body->PlayerAt() - engine::Vector3(0, PilotBody::BodyMiddle, 0);
    if (_trailCount > 0 && FlatDistance(_trail[(_trailHead + kTrail - 1) % kTrail], at) < kCrumb) {
        return;
    }
    _trail[_trailHead] = at;
    _trailHead = (_trailHead + 1) % kTrail;
    _trailCount = std::min(_trailCount + 1, kTrail);
}

engine::Vector3 ThreatGuess::BackFrom(const Navigator& way, float gap, bool mine) const {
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

bool ThreatGuess::SeenAtEnd(const Navigator& way, float length, double now, float slipIn) {
    const float d = _danger->distance();
    if (!std::isfinite(d)) {
        return false;
    }
    const float still = static_cast<float>(std::max(0.0, _rageUntil - now));
    // Slipping in while it still roars is no use: there first, the bot waits for it to end.
    const float t = std::max(length / _body->walkSpeed() + slipIn, still + 0.2f);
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
