/*
 * Numbers the tutorial topics and gives each a printable name, which TutorialHelper uses to list
 * missing steps.
 */
#pragma once
// The tutorial's topics, one panel each.

#include <array>
#include <string_view>

enum class TutorialType {
    Rotate = 0,
    Movement = 1,
    Interaction = 2,
    Heart = 3,
    Ear = 4,
    Hint = 5,
    MainTarget = 6,
    Hide = 7
};

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<TutorialType> {
    // Indexed by the enumerator's value: Hint is 5, so names[5] is "Hint". A new topic needs its
    // name at the same position.
    static constexpr std::array<std::string_view, 8> names{"Rotate", "Movement", "Interaction", "Heart",
                                                           "Ear",    "Hint",     "MainTarget",  "Hide"};
};
}  // namespace engine
