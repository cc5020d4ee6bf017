/*
 * Starts the left and right particle systems together, each tested by itself so one missing link
 * does not hold back the other.
 */
#include "game/hazards/BeetleParticles.h"

#include "engine/serial/Fields.h"

void BeetleParticles::Describe(engine::Fields<BeetleParticles>& f) {
    f.Add("_leftBeetles", &BeetleParticles::_leftBeetles)
        .Add("_rightBeetles", &BeetleParticles::_rightBeetles);
}

void BeetleParticles::Play() {
    for (engine::ParticleSystem* side : {_leftBeetles.get(), _rightBeetles.get()}) {
        if (side) {
            side->Play();
        }
    }
}
