#pragma once
// What the navigation mesh is built for: the agent's size and what it can climb.

#include "engine/math/Math.h"
#include "engine/serial/Fields.h"

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    ///< metres; the mesh keeps this far from walls
    float agentHeight = 2.0f;    ///< metres of headroom needed
    float agentClimb = 0.4f;     ///< metres: highest step walked up
    float agentSlope = 45.0f;    ///< degrees: steepest walkable ground
    float cellSize = 0;          ///< metres of a voxel side; 0 = agentRadius / 2
    float cellHeight = 0;        ///< metres of a voxel's height; 0 = cellSize / 2
    float minRegionArea = 1.0f;  ///< square metres: smaller islands are dropped
    /// Half size (metres) of the box in which a path's start and end are placed on the mesh.
    Vector3 placementExtents{1.0f, 1.0f, 1.0f};

    bool operator==(const NavMeshBuildSettings&) const = default;

    static void Describe(Fields<NavMeshBuildSettings>& f) {
        f.Add("agentRadius", &NavMeshBuildSettings::agentRadius)
            .Add("agentHeight", &NavMeshBuildSettings::agentHeight)
            .Add("agentClimb", &NavMeshBuildSettings::agentClimb)
            .Add("agentSlope", &NavMeshBuildSettings::agentSlope)
            .Add("cellSize", &NavMeshBuildSettings::cellSize)
            .Add("cellHeight", &NavMeshBuildSettings::cellHeight)
            .Add("minRegionArea", &NavMeshBuildSettings::minRegionArea)
            .Add("placementExtents", &NavMeshBuildSettings::placementExtents);
    }
};

}  // namespace engine
