#pragma once
// What the player hears, as short caption lines: sounds that carry information report here
// with where they come from and how loud they are. A repeat of a line still shown adds to its
// count; a noise the monster heard (its own hearing test sent it there) is marked. The HUD's
// CaptionView draws the lines with an arrow toward each source.

#include <array>
#include <string_view>

#include "engine/core/WorldSystem.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
class Transform;
class World;
}  // namespace engine

enum class CaptionCategory { Monster = 0, Environment = 1, Player = 2 };

class CaptionFeed final : public engine::WorldSystem {
  public:
    static constexpr int MaxLines = 4;
    static constexpr double ShowSeconds = 3.0;  ///< wall time a line stays after its last repeat

    struct Line {
        std::string_view term;  ///< a Terms constant (static storage)
        CaptionCategory category = CaptionCategory::Environment;
        engine::Vector3 position{0};  ///< world space
        bool positional = true;       ///< false: the player's own body (no arrow)
        int count = 0;
        bool heard = false;  ///< the monster heard it
        double until = 0;    ///< unscaled time it goes
        int revision = 0;    ///< changes whenever the line reads differently
    };

    explicit CaptionFeed(engine::World& world) : _world(world) {}
    static CaptionFeed& Instance();

    /// A sound `source` starts playing at `volumeScale`; its loudness at the listener decides
    /// whether it shows.
    void Report(CaptionCategory category, std::string_view term, const engine::AudioSource& source,
                float volumeScale = 1);
    /// A sound without a source, or one of the player's own (`positional` false): loudness in [0, 1].
    void Report(CaptionCategory category, std::string_view term, const engine::Vector3& position,
                float loudness, bool positional);
    /// The monster walks to a noise raised at `position` just now: the line of that noise is marked.
    void MarkHeard(const engine::Vector3& position);

    /// Lines shown now, oldest first; `count` lines are valid.
    const std::array<Line, MaxLines>& lines() const { return _lines; }
    int count() const { return _count; }
    /// Drops the lines whose time is over (the view calls it each frame).
    void Expire();

    /// The listener (the player's ears), or null.
    const engine::Transform* Listener() const;
    /// Degrees from the listener's facing to `position` about world up: 0 ahead, 90 right,
    /// -90 left, ±180 behind.
    static float DirectionDegrees(const engine::Transform& listener, const engine::Vector3& position);
    /// Loudness in [0, 1] of `source` at `volumeScale`, heard at `listener`.
    static float LoudnessAt(const engine::AudioSource& source, float volumeScale,
                            const engine::Vector3& listener);

  private:
    bool Wanted(CaptionCategory category, float loudness) const;
    double Now() const;

    engine::World& _world;
    std::array<Line, MaxLines> _lines{};
    int _count = 0;
    int _revisions = 0;
    // A noise heard before its sound reported (the order differs between callers).
    engine::Vector3 _heardAt{0};
    double _heardTime = -1;
};
