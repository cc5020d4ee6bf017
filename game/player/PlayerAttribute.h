/*
 * Numbers the attributes from 0 without gaps, so the values can serve as array indexes.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/serial/Fields.h"

enum class PlayerAttribute { Speed = 0, Stealth = 1, Perception = 2 };

template <>
struct engine::EnumNames<PlayerAttribute> {
    /* Listed in the order of the enum's values: Stealth is 1 and stands at index 1. */
    static constexpr std::array<std::string_view, 3> names{"Speed", "Stealth", "Perception"};
};
