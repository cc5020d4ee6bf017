#pragma once
// A keyframed clip: local position and rotation tracks for objects below the one that plays it
// (by path, "" = that object itself), events that call a named operation at a clip time, and a
// length. Loaded from content ("assets/animations/NAME.json") or written inline in a field;
// shared read-only by every player.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/serial/Fields.h"

namespace engine {

struct PositionKey {
    float time = 0;    ///< seconds into the clip
    Vector3 value{0};  ///< local position
};

struct RotationKey {
    float time = 0;                ///< seconds into the clip
    Quaternion value{1, 0, 0, 0};  ///< local rotation (written as Euler degrees)
};

struct ClipTrack {
    std::string path;                   ///< "a/b" below the playing object; "" = the object itself
    std::vector<PositionKey> position;  ///< ascending times; empty = the track leaves position alone
    std::vector<RotationKey> rotation;  ///< ascending times; empty = the track leaves rotation alone
};

struct ClipEvent {
    float time = 0;        ///< seconds into the clip
    std::string function;  ///< sent to the playing object: GameObject::SendMessage(function)
};

class AnimationClip {
  public:
    std::string name;
    float length = 0;  ///< seconds
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  ///< ascending times

    /// Local position of a track at `time` (clamped to the keys), linear between keys.
    static Vector3 SamplePosition(const ClipTrack& track, float time);
    /// Local rotation of a track at `time` (clamped to the keys), the short way between keys.
    static Quaternion SampleRotation(const ClipTrack& track, float time);

    /// Parses {"name" (inline clips; else `name`), "length", "loop", "tracks": [{"path", "position": [[t,
    /// [x,y,z]], ...], "rotation": [[t, [ex,ey,ez]], ...]}], "events": [{"time", "function"}]}; null after
    /// ctx.Error.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& doc, std::string name,
                                                   LoadContext& ctx);
};

/// A clip field takes a resource path or the clip written inline as a JSON object.
template <>
struct FieldCodec<std::shared_ptr<const AnimationClip>>
    : detail::ValueCopy<std::shared_ptr<const AnimationClip>> {
    static bool Read(std::shared_ptr<const AnimationClip>& m, const nlohmann::json& v, LoadContext& ctx);
};

}  // namespace engine
