#pragma once
// Navigation test worlds made of boxes, as triangle soups (what static box colliders give).

#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace navfix {

using engine::Vector3;

struct Soup {
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    /// An axis-aligned solid box; faces wound so that cross(b - a, c - a) points outward.
    void AddBox(const Vector3& min, const Vector3& max) {
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 8; ++i) {
            vertices.emplace_back(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
        }
        // Corner i: bit 0 = +x, bit 1 = +y, bit 2 = +z. Each face as two triangles.
        const int faces[6][4] = {
            {2, 6, 7, 3},  // +y
            {0, 1, 5, 4},  // -y
            {1, 3, 7, 5},  // +x
            {0, 4, 6, 2},  // -x
            {4, 5, 7, 6},  // +z
            {0, 2, 3, 1},  // -z
        };
        for (const auto& f : faces) {
            for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
                indices.push_back(base + k);
            }
        }
    }
};

/// Settings the fixtures are sized for: a 0.3 m agent, so a 1.2 m doorway leaves 0.6 m.
inline engine::NavMeshBuildSettings Settings() {
    engine::NavMeshBuildSettings s;
    s.agentRadius = 0.3f;
    s.agentHeight = 1.8f;
    s.agentClimb = 0.3f;
    s.agentSlope = 45;
    return s;
}

// Two rooms on one floor (x -6..6, z -3..3, top at y 0) split by a wall at x = 0 (0.2 thick)
// with a doorway at z 1.0..2.2; an island platform (x 8..11) no path reaches.
inline constexpr float kDoorMinZ = 1.0f;
inline constexpr float kDoorMaxZ = 2.2f;

inline Soup TwoRooms() {
    Soup s;
    s.AddBox({-6, -0.2f, -3}, {6, 0, 3});
    s.AddBox({-0.1f, 0, -3}, {0.1f, 2.5f, kDoorMinZ});
    s.AddBox({-0.1f, 0, kDoorMaxZ}, {0.1f, 2.5f, 3});
    s.AddBox({8, -0.2f, -1.5f}, {11, 0, 1.5f});
    return s;
}

/// A house: a 4 x 4 grid of 6 m rooms, each door 1.2 m wide, with furniture in every room,
/// so that a path across it turns several corners. Room (i, j) spans x 6i..6i+6, z 6j..6j+6.
inline Soup House() {
    Soup s;
    constexpr int kRooms = 4;
    constexpr float kRoom = 6, kWall = 0.2f, kHeight = 2.6f, kDoor = 1.2f;
    const float size = kRooms * kRoom;
    s.AddBox({0, -0.2f, 0}, {size, 0, size});
    // Inner walls along x (between rows) and along z (between columns), one door per room side,
    // the door's place varying so that paths zigzag.
    for (int line = 1; line < kRooms; ++line) {
        const float at = line * kRoom;
        for (int cell = 0; cell < kRooms; ++cell) {
            const float lo = cell * kRoom;
            const float door = lo + 1.0f + static_cast<float>((line * 3 + cell * 2) % 4);
            s.AddBox({lo, 0, at - kWall / 2}, {door, kHeight, at + kWall / 2});
            s.AddBox({door + kDoor, 0, at - kWall / 2}, {lo + kRoom, kHeight, at + kWall / 2});
            s.AddBox({at - kWall / 2, 0, lo}, {at + kWall / 2, kHeight, door});
            s.AddBox({at - kWall / 2, 0, door + kDoor}, {at + kWall / 2, kHeight, lo + kRoom});
        }
    }
    // Outer walls, and furniture in every room kept a metre clear of the walls so no door is
    // blocked.
    s.AddBox({-kWall, 0, -kWall}, {size + kWall, kHeight, 0});
    s.AddBox({-kWall, 0, size}, {size + kWall, kHeight, size + kWall});
    s.AddBox({-kWall, 0, 0}, {0, kHeight, size});
    s.AddBox({size, 0, 0}, {size + kWall, kHeight, size});
    for (int i = 0; i < kRooms; ++i) {
        for (int j = 0; j < kRooms; ++j) {
            const float x = i * kRoom, z = j * kRoom;
            s.AddBox({x + 2.2f, 0, z + 2.4f}, {x + 3.6f, 0.8f, z + 3.4f});  // table
            s.AddBox({x + 1.2f, 0, z + 4.0f}, {x + 3.0f, 0.5f, z + 5.0f});  // bed
            s.AddBox({x + 4.0f, 0, z + 1.0f}, {x + 4.8f, 2.0f, z + 1.6f});  // cupboard
        }
    }
    return s;
}

/// A clear floor point of room (i, j) of the house.
inline Vector3 HouseRoomPoint(int i, int j) {
    return {i * 6.0f + 1.0f, 0, j * 6.0f + 1.0f};
}

}  // namespace navfix
