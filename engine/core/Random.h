#pragma once
// The world's seeded random source; all of the game's randomness goes through it.

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed = 1) : _gen(seed) {}
    void Seed(std::uint64_t seed) { _gen.seed(seed); }
    /// a .. b-1; a when b <= a.
    int Range(int a, int b);
    /// a .. b inclusive.
    float Range(float a, float b);
    /// [0, 1].
    float value();
    std::mt19937_64& generator() { return _gen; }

  private:
    std::mt19937_64 _gen;
};

/// Facade over the random source of the world running the frame.
struct Random {
    static int Range(int a, int b);
    static float Range(float a, float b);
    static float value();
};

}  // namespace engine
