#pragma once
// What the bot knows of the monster, and only what a player knows: how fast the heart on the
// HUD beats, whether the arrow behind the player shows, whether the ear icon blinks, and
// whether the chase music plays. It never looks at the monster itself. A player soon learns
// how fast the heart beats at what distance; the bot reads the same from the heart's own
// range (its nearest and farthest distances) and turns the beat into metres of walking.

#include <limits>

namespace autoplay {

class Senses;

class DangerSense {
  public:
    /// Reads the HUD as the senses took it in this frame; `dt` seconds of the bot's clock.
    void Update(const Senses& senses, float dt);

    /// The heart beats at all (the monster is within its far range).
    bool heartBeating() const { return _beating; }
    /// Seconds per beat: 0.3 at its fastest (the monster very near) to 1 (far); 1 while calm.
    float beatPeriod() const { return _period; }
    /// Metres of walking to the monster as the beat tells it; infinite while the heart is still.
    float distance() const { return _distance; }
    /// The arrow shows: the monster is right behind.
    bool arrowShown() const { return _arrow; }
    /// The chase music plays: the monster has seen the player.
    bool chased() const { return _chased; }
    /// The ear icon began to blink this frame: the monster heard a noise.
    bool noiseHeardNow() const { return _noiseNow; }

    /// Near enough that a careful player gets out of its way.
    bool Near() const { return _chased || _arrow || _distance < NearDistance; }
    /// Within the distance it sees at: it may have the player in view.
    bool Imminent() const { return _chased || _arrow || _distance < SightDistance; }
    /// Metres per second it has come nearer over the last half second (negative: going off).
    float closing() const;
    /// Seconds it has stayed far off, without a chase.
    float calmFor() const { return _calmFor; }

    /// Metres of walking within which the bot gets out of its way.
    static constexpr float NearDistance = 12;
    /// Beyond this it is far enough off to go on.
    static constexpr float CalmDistance = 16;
    /// It sees about this far (walking metres), a little more to be safe.
    static constexpr float SightDistance = 6.5f;

  private:
    bool _beating = false;
    float _period = 1;
    float _distance = std::numeric_limits<float>::infinity();
    bool _arrow = false;
    bool _chased = false;
    bool _noiseNow = false;
    float _earAlpha = 0;
    float _calmFor = 0;
    // The distance sampled every quarter second, newest last.
    static constexpr int kSamples = 3;
    float _samples[kSamples] = {1e9f, 1e9f, 1e9f};
    float _sinceSample = 0;
};

}  // namespace autoplay
