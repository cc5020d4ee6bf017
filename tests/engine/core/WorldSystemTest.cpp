/*
 * Makes a service whose constructor asks the same world for 24 others, then checks that it is
 * still found at the address Get returned, with its data whole.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace {

template <int N>
struct Leaf : engine::WorldSystem {
    explicit Leaf(engine::World&) {}
};

// Asks for services made after it while it is being made.
struct Needy : engine::WorldSystem {
    explicit Needy(engine::World& world) {
        // Each N is a separate type, hence a separate service.
        [&]<int... N>(std::integer_sequence<int, N...>) {
            (world.Get<Leaf<N>>(), ...);
        }
        (std::make_integer_sequence<int, 24>{});
    }
    int marker = 42;
};

TEST(WorldSystems, AServiceMadeWhileAnotherIsMadeLeavesBothInPlace) {
    engine::World world;
    Needy& needy = world.Get<Needy>();
    EXPECT_EQ(&needy, world.Find<Needy>());
    EXPECT_EQ(needy.marker, 42);
    EXPECT_NE(world.Find<Leaf<23>>(), nullptr);
}

}  // namespace
