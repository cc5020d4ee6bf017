#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/serial/FieldsFwd.h"

/// The role a completed quest plays for the level goal. Children of an aggregator report to it,
/// which ignores their type.
enum class QuestObjectType : std::int32_t { Sequence = 0, Generator = 1, GeneratorParts = 2, Secret = 3 };

template <>
struct engine::EnumNames<QuestObjectType> {
    static constexpr std::array<std::string_view, 4> names{"Sequence", "Generator", "GeneratorParts",
                                                           "Secret"};
};
