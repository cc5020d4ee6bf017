#pragma once
// Plays one clip on an object: binds the tracks to the transforms below it, advances the clip
// time, fires the clip's events once per play (per cycle when it loops) and writes the pose.
// Shared by Animator states and Animation.

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class ClipPlayer {
  public:
    /// Starts `clip` (null = nothing) from time 0 on `root`; a missing track path warns once per clip.
    void Start(const AnimationClip* clip, Transform& root);
    void Clear();

    /// Advances by `delta` seconds of clip time (negative counts as 0), firing the events it
    /// passes on `owner`. Stops firing if a handler restarts or clears this player. An event no
    /// component handles warns once.
    void Advance(float delta, GameObject& owner);
    /// Writes the pose at the current time onto the bound transforms.
    void ApplyPose() const;

    const AnimationClip* clip() const { return _clip; }
    float time() const { return _time; }  ///< seconds into the current cycle
    /// Seconds played since Start, all cycles counted, still counting after a clip's end.
    float elapsed() const { return _elapsed; }
    /// A non-looping clip that has reached its end.
    bool finished() const { return _finished; }

  private:
    const AnimationClip* _clip = nullptr;
    std::vector<Ref<Transform>> _bound;  // one per track; null where the path is missing
    float _time = 0;
    float _elapsed = 0;
    size_t _nextEvent = 0;  // events before this index fired in this cycle
    unsigned _generation = 0;
    std::vector<const void*> _warned;  // clips with a missing path, events without a receiver
    bool _finished = false;
};

}  // namespace engine
