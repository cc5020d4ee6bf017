/*
 * Sets the figure's transparency property on physics steps from the distance to the player. Beyond
 * MaxDistance nothing is written, in between the value falls as the player nears, and below
 * MinDistance Vanish zeroes it and pauses the updates for the reactivation delay.
 */
#include "game/hazards/ScaryShadow.h"

#include <cmath>

#include "engine/serial/Fields.h"
#include "engine/time/Timers.h"
#include "game/player/Character.h"

void ScaryShadow::Describe(engine::Fields<ScaryShadow>& f) {
    f.Add("MinDistance", &ScaryShadow::MinDistance).Add("MaxDistance", &ScaryShadow::MaxDistance);
}

void ScaryShadow::Start() {
    _renderer = GetComponent<engine::MeshRenderer>();
}

void ScaryShadow::FixedUpdate() {
    Character* character = Character::Instance.get();
    if (_isDisabled || !character) {
        return;
    }
    const float d = glm::distance(transform().position(), character->transform().position());
    if (d > MaxDistance) {
        return;
    }
    if (d < MinDistance) {
        Vanish();
        return;
    }
    // Equal distances make a step: the figure is either gone or untouched.
    const float range = MaxDistance - MinDistance;
    // With the defaults a distance of 5 gives sin(3 / 6), about 0.48; at 8 the value peaks at
    // sin(1), about 0.84.
    const float transparency = range > 0 ? std::sin((d - MinDistance) / range) : std::sin(1.0f);
    if (_renderer) {
        _renderer->material().SetFloat(TransparencyProperty, transparency);
    }
}

void ScaryShadow::Vanish() {
    if (_renderer) {
        _renderer->material().SetFloat(TransparencyProperty, 0);
    }
    // Stops FixedUpdate from overwriting the zero until the timer clears the flag.
    _isDisabled = true;
    engine::Timers::Current().After(
        _reactivationDelay, [this] { _isDisabled = false; }, engine::TimerClock::Game, &gameObject());
}
