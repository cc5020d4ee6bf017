/*
 * Draws integers and floats from one seeded generator, so a draw by one caller shifts the sequence
 * for the next. An empty range returns its start without drawing.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace engine {

int RandomSource::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // The distribution includes both ends, hence b - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(a, b - 1)(_gen);
}

float RandomSource::Range(float a, float b) {
    if (b <= a) {
        return a;
    }
    return a + (b - a) * value();
}

float RandomSource::value() {
    // 24 random bits over [0, 2^24] so both ends can come up.
    return static_cast<float>(_gen() % ((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

int Random::Range(int a, int b) {
    return World::Current().random().Range(a, b);
}
float Random::Range(float a, float b) {
    return World::Current().random().Range(a, b);
}
float Random::value() {
    return World::Current().random().value();
}

}  // namespace engine
