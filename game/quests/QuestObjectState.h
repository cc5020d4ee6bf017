#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/serial/FieldsFwd.h"

/// Where a quest step stands; only the step's own state write changes it.
enum class QuestObjectState : std::int32_t { Disabled = 0, Progress = 1, Complete = 2 };

template <>
struct engine::EnumNames<QuestObjectState> {
    static constexpr std::array<std::string_view, 3> names{"Disabled", "Progress", "Complete"};
};
