/*
 * Defines the two input modes and their text names.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/serial/Fields.h"

namespace InputSpace {
enum class InputType { Standalone = 0, Mobile = 1 };
}

template <>
struct engine::EnumNames<InputSpace::InputType> {
    /* Same order as the enum values: 0 is Standalone. */
    static constexpr std::array<std::string_view, 2> names{"Standalone", "Mobile"};
};
