#pragma once
// Plays keyframed clips on its object and the objects below it, in game time: the default clip
// (or one of `clips` by name) from its start to its end pose. Poses before every other
// LateUpdate, like the Animator.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/serial/Fields.h"

namespace engine {

class Animation : public Component {
  public:
    static constexpr const char* TypeName = "Animation";
    static constexpr int ExecutionOrder = -30000;

    std::shared_ptr<const AnimationClip> clip;                ///< the default clip (path or inline)
    std::vector<std::shared_ptr<const AnimationClip>> clips;  ///< more clips, played by name
    /// Plays the default clip when enabled. Off by default: most props wait for a cue.
    bool playAutomatically = false;

    static void Describe(Fields<Animation>& f) {
        f.Add("clip", &Animation::clip)
            .Add("clips", &Animation::clips)
            .Add("playAutomatically", &Animation::playAutomatically);
    }

    /// Plays the default clip from its start; false when there is none.
    bool Play();
    /// Plays the clip of that name (the default clip's name counts too); false and a warning when none.
    bool Play(std::string_view name);
    /// Stops where the clip stands; the pose stays.
    void Stop();
    bool isPlaying() const { return _playing; }
    /// Seconds into the clip playing (or last played).
    float time() const { return _player.time(); }
    const AnimationClip* playingClip() const { return _player.clip(); }

    void OnEnable() override;
    void LateUpdate() override;

  private:
    bool Start(std::shared_ptr<const AnimationClip> c);
    std::shared_ptr<const AnimationClip> _current;  // kept alive while it plays
    ClipPlayer _player;
    bool _playing = false;
};

}  // namespace engine
