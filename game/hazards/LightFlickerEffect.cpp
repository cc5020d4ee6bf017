/*
 * Makes a light flicker by drawing a random intensity each frame and showing the mean of the
 * recent draws. Start fixes the ring's size, so a later change of smoothing does nothing until
 * Start runs again.
 */
#include "game/hazards/LightFlickerEffect.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/serial/Fields.h"

void LightFlickerEffect::Describe(engine::Fields<LightFlickerEffect>& f) {
    f.Add("light", &LightFlickerEffect::light)
        .Add("minIntensity", &LightFlickerEffect::minIntensity)
        .Add("maxIntensity", &LightFlickerEffect::maxIntensity)
        .Add("smoothing", &LightFlickerEffect::smoothing);
}

void LightFlickerEffect::Start() {
    smoothing = std::max(smoothing, 1);
    if (minIntensity > maxIntensity) {
        std::swap(minIntensity, maxIntensity);
    }
    smoothQueue.assign(static_cast<size_t>(smoothing), 0.0f);
    Reset();
    if (!light) {
        light = GetComponent<engine::Light>();
    }
}

void LightFlickerEffect::Reset() {
    _oldest = 0;
    _count = 0;
    lastSum = 0;
}

void LightFlickerEffect::Update() {
    if (!light || smoothQueue.empty()) {
        return;
    }
    const int capacity = static_cast<int>(smoothQueue.size());
    // A full ring first gives up its oldest draw: with 3 slots and _oldest at 2, _oldest becomes 0
    // and the new value lands in the freed slot 2.
    if (_count >= capacity) {
        lastSum -= smoothQueue[static_cast<size_t>(_oldest)];
        _oldest = (_oldest + 1) % capacity;
        --_count;
    }
    const float value = engine::Random::Range(minIntensity, maxIntensity);
    smoothQueue[static_cast<size_t>((_oldest + _count) % capacity)] = value;
    ++_count;
    lastSum += value;
    // Dividing by _count keeps the first frames right: draws of 0.2 and 0.6 give 0.4 even with 5
    // slots.
    light->intensity = lastSum / static_cast<float>(_count);
}
