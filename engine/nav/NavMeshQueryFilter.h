#pragma once
// Which polygons a navigation query may cross, over Detour's query filter: those of an area in
// `areaMask` that carry none of `excludeFlags`. Obstacles mark their floor with flags while they
// are on (see NavMeshObstacle), so one agent can keep out of a stretch that others still cross.

namespace engine {

struct NavMeshQueryFilter {
    /// Every area bit set.
    static constexpr int AllAreas = -1;
    /// The flags obstacles may mark their floor with (seven bits).
    static constexpr int AllObstacleFlags = 0x7f;

    int areaMask = AllAreas;  ///< areas the query may cross
    int excludeFlags = 0;     ///< obstacle flags whose floor the query leaves out
};

}  // namespace engine
