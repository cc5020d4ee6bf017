#pragma once
// What made a noise the monster may hear: told in the death debrief.

enum class NoiseKind { Footsteps, Door, PickUp, Trap, Other };

/// "footsteps", "door", "pick-up", "trap" or "other".
constexpr const char* NoiseKindName(NoiseKind kind) {
    switch (kind) {
        case NoiseKind::Footsteps:
            return "footsteps";
        case NoiseKind::Door:
            return "door";
        case NoiseKind::PickUp:
            return "pick-up";
        case NoiseKind::Trap:
            return "trap";
        case NoiseKind::Other:
            break;
    }
    return "other";
}
