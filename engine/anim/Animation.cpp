#include "engine/anim/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Animation::OnEnable() {
    if (playAutomatically && clip) {
        Start(clip);
    }
}

bool Animation::Play() {
    if (!clip) {
        log::Warn("Animation on '{}': no default clip to play", gameObject().name());
        return false;
    }
    return Start(clip);
}

bool Animation::Play(std::string_view name) {
    if (clip && clip->name == name) {
        return Start(clip);
    }
    for (auto& c : clips) {
        if (c && c->name == name) {
            return Start(c);
        }
    }
    log::Warn("Animation on '{}': no clip named '{}'", gameObject().name(), name);
    return false;
}

bool Animation::Start(std::shared_ptr<const AnimationClip> c) {
    _current = std::move(c);
    _player.Start(_current.get(), transform());
    _playing = true;
    // The first pose shows at once, so a clip started after the animation step still starts
    // from its first key rather than from wherever the object stood.
    _player.ApplyPose();
    return true;
}

void Animation::Stop() {
    _playing = false;
}

void Animation::LateUpdate() {
    if (!_playing) {
        return;
    }
    _player.Advance(world().clock().deltaTime, gameObject());
    if (IsDestroyed() || !_playing) {
        return;
    }
    _player.ApplyPose();
    if (_player.finished()) {
        _playing = false;
    }
}

}  // namespace engine
