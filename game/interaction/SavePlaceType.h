/*
 * Kinds of hiding place, with names listed in enumerator order, so value 2 reads Cupboard.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/serial/Fields.h"

enum class SavePlaceType { NotSavePlace = 0, Bed = 1, Cupboard = 2, Shadow = 3 };

template <>
struct engine::EnumNames<SavePlaceType> {
    static constexpr std::array<std::string_view, 4> names{"NotSavePlace", "Bed", "Cupboard", "Shadow"};
};
