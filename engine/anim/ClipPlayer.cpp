/*
 * Moves a clip's time forward, sends the events it passes to the owner and samples the tracks onto
 * bound transforms. Start resolves the track paths once; Advance then changes the time, and the
 * pose follows when ApplyPose is called. Event handlers run inside Advance and may call Start or
 * Clear, which the generation counter makes visible to the running loop.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void ClipPlayer::Start(const AnimationClip* clip, Transform& root) {
    ++_generation;
    _clip = clip;
    _time = 0;
    _elapsed = 0;
    _nextEvent = 0;
    _finished = false;
    _bound.clear();
    if (!clip) {
        return;
    }
    for (const ClipTrack& track : clip->tracks) {
        Transform* t = track.path.empty() ? &root : root.Find(track.path);
        if (!t && std::find(_warned.begin(), _warned.end(), &track) == _warned.end()) {
            _warned.push_back(&track);
            log::Warn("animation clip '{}' on '{}': no object at path '{}'", clip->name,
                      root.gameObject().name(), track.path);
        }
        // Pushed even when null, because ApplyPose pairs _bound[i] with tracks[i] by index.
        _bound.emplace_back(t);
    }
}

void ClipPlayer::Clear() {
    ++_generation;
    _clip = nullptr;
    _bound.clear();
    _time = 0;
    _elapsed = 0;
    _nextEvent = 0;
    _finished = false;
}

void ClipPlayer::Advance(float delta, GameObject& owner) {
    // The negated test turns NaN into 0 as well. A zero step still goes on, so events at time 0
    // can fire.
    if (!(delta > 0)) {
        delta = 0;
    }
    if (_finished) {
        _elapsed += delta;  // a finished state still ages, for exit times past its end
    }
    if (!_clip || _finished) {
        return;
    }
    const unsigned generation = _generation;
    const bool loops = _clip->loop && _clip->length > 0;
    float target = _time + delta;
    _elapsed += delta;
    // A frame longer than many cycles still fires each event at most twice: enough for feedback,
    // bounded for a stall.
    int cycles = 0;
    while (true) {
        const float end = std::min(target, _clip->length);
        while (_nextEvent < _clip->events.size() && _clip->events[_nextEvent].time <= end) {
            const ClipEvent& e = _clip->events[_nextEvent++];
            // A handler that reads time() gets the event's own moment, while elapsed() already
            // includes the whole step.
            _time = e.time;
            const bool heard = owner.SendMessage(e.function);
            // After a restart or Clear, _clip and the event cursor belong to another run, so this
            // one must not touch them.
            if (generation != _generation || owner.IsDestroyed()) {
                return;
            }
            if (!heard && std::find(_warned.begin(), _warned.end(), &e) == _warned.end()) {
                _warned.push_back(&e);
                log::Warn("animation event '{}' of clip '{}' on '{}' found no receiver", e.function,
                          _clip->name, owner.name());
            }
        }
        if (!loops) {
            _time = end;
            if (target >= _clip->length) {
                _finished = true;
            }
            return;
        }
        if (target < _clip->length) {
            _time = target;
            return;
        }
        // With length 1, time 0.75 and delta 0.5, the first pass plays events up to 1; target 1.25
        // then becomes 0.25 for the second.
        target -= _clip->length;
        _nextEvent = 0;
        _time = 0;
        if (++cycles >= 2) {
            // With length 1, a step from 0 to 5.25 leaves 3.25 after two passes, which becomes
            // 0.25 for the last.
            target = std::fmod(target, _clip->length);
            // Skip events already behind the wrapped time.
            while (_nextEvent < _clip->events.size() && _clip->events[_nextEvent].time < target) {
                ++_nextEvent;
            }
        }
    }
}

void ClipPlayer::ApplyPose() const {
    if (!_clip) {
        return;
    }
    for (size_t i = 0; i < _bound.size(); ++i) {
        Transform* t = _bound[i].get();
        if (!t) {
            continue;
        }
        const ClipTrack& track = _clip->tracks[i];
        if (!track.position.empty()) {
            t->SetLocalPosition(AnimationClip::SamplePosition(track, _time));
        }
        if (!track.rotation.empty()) {
            t->SetLocalRotation(AnimationClip::SampleRotation(track, _time));
        }
    }
}

}  // namespace engine
