#pragma once
// Float curve over keys with in/out tangents (cubic Hermite); the end values hold outside the keys.

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   ///< slope arriving at the key, value units per time unit
    float outTangent = 0;  ///< slope leaving the key
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// Keys at (t0, v0) and (t1, v1) with flat tangents.
    static AnimationCurve Flat(float t0, float v0, float t1, float v1);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;
    const std::vector<Keyframe>& keys() const { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(_keys.size()); }

  private:
    std::vector<Keyframe> _keys;  // sorted by time
};

}  // namespace engine
