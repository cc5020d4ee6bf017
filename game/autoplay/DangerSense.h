#pragma once
// What the bot knows of the monster, and only what a player knows: how fast the heart on the
// HUD beats, whether the arrow behind the player shows, whether the ear icon blinks, and
// whether the chase music plays. It never looks at the monster itself.

#include "engine/core/Ref.h"

namespace engine {
class World;
class Image;
}  // namespace engine
class HeartbeatController;
class ArrowToEnemy;

namespace autoplay {

class DangerSense {
  public:
    /// Reads the HUD once per frame; `dt` seconds of the bot's clock.
    void Update(engine::World& world, float dt);

    /// The heart beats at all (the monster is within its far range).
    bool heartBeating() const { return _beating; }
    /// Seconds per beat: 0.3 at its fastest (the monster very near) to 1 (far); 1 while calm.
    float beatPeriod() const { return _period; }
    /// The arrow shows: the monster is right behind.
    bool arrowShown() const { return _arrow; }
    /// The chase music plays: the monster has seen the player.
    bool chased() const { return _chased; }
    /// The ear icon began to blink this frame: the monster heard a noise.
    bool noiseHeardNow() const { return _noiseNow; }

    /// Near enough that a careful player gets out of sight.
    bool Near() const { return _chased || _arrow || (_beating && _period <= NearPeriod); }
    /// Quickening: how much shorter the beat is now than about half a second ago (seconds;
    /// positive while the monster closes in).
    float quickening() const;
    /// Seconds the heart has stayed slow (or still) without a chase.
    float calmFor() const { return _calmFor; }

    /// Beat periods run from 0.3 s (the monster as near as the heart can tell) to 1 s (at the
    /// edge of its range): at or below this the monster is getting close.
    static constexpr float NearPeriod = 0.8f;
    /// At or above this (or no beat at all) it is far off.
    static constexpr float CalmPeriod = 0.9f;

  private:
    engine::Ref<HeartbeatController> _heart;
    engine::Ref<ArrowToEnemy> _arrowView;
    engine::Ref<engine::Image> _ear;
    bool _looked = false;
    bool _beating = false;
    float _period = 1;
    bool _arrow = false;
    bool _chased = false;
    bool _noiseNow = false;
    float _earAlpha = 0;
    float _calmFor = 0;
    // The beat period sampled every quarter second, newest last.
    static constexpr int kSamples = 3;
    float _samples[kSamples] = {1, 1, 1};
    float _sinceSample = 0;
};

}  // namespace autoplay
