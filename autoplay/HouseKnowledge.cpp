#include "autoplay/HouseKnowledge.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/serial/Assets.h"
#include "game/enemies/EnemyData.h"

namespace autoplay {

namespace {
// The monster sees a little farther than its tuning says, to be safe: its eyes are above the
// floor, and walking metres are measured from where it will be a moment later.
constexpr float kSightMargin = 0.5f;
// A rage lasts the monster's pause and a second more.
constexpr float kRageOverPause = 1;
// Floors nearer than this are one floor (ramps, steps), metres.
constexpr float kLowestStorey = 2;
constexpr float kHighestStorey = 6;

// The walking surface nearest a point straight above or below `p` at `rise`, if there is one
// there and not just a ramp's slope off to the side.
bool FloorAt(const engine::Vector3& p, float rise, float& y) {
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(p + engine::Vector3(0, rise, 0), hit, 0.3f,
                                         engine::NavMesh::AllAreas)) {
        return false;
    }
    y = hit.position.y;
    return std::abs(y - p.y) >= kLowestStorey;
}
}  // namespace

void HouseKnowledge::Learn(engine::World& world, int index, const engine::Vector3& at) {
    // The level's monster: the one a player has met in it before.
    const std::string level = fmt::format("assets/monster/Level{}.json", index + 1);
    const std::string path =
        std::filesystem::exists(std::filesystem::path(world.options().contentDir) / level)
            ? level
            : "assets/monster/Default.json";
    if (auto data = world.Get<engine::Assets>().Load<EnemyData>(path)) {
        _sight = data->VisionDistanse + kSightMargin;
        _run = data->RunSpeed;
        _rage = data->IdleDuration + kRageOverPause;
    }
    // The storey from the map: the floor straight above (or below) some spot near the start.
    _storey = std::numeric_limits<float>::infinity();
    engine::NavMeshHit under;
    if (!engine::NavMesh::SamplePosition(at, under, 2.5f, engine::NavMesh::AllAreas)) {
        _ground = at.y;
        return;
    }
    const engine::Vector3 feet = under.position;
    _ground = feet.y;
    for (float radius : {0.0f, 3.0f, 6.0f, 9.0f, 12.0f}) {
        for (int i = 0; i < (radius > 0 ? 8 : 1); ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 8;
            engine::NavMeshHit here;
            if (!engine::NavMesh::SamplePosition(feet + engine::Vector3(std::cos(a), 0, std::sin(a)) * radius,
                                                 here, 0.5f, engine::NavMesh::AllAreas) ||
                std::abs(here.position.y - feet.y) > 0.3f) {
                continue;
            }
            for (float rise = kLowestStorey; rise <= kHighestStorey; rise += 0.2f) {
                float y = 0;
                if (FloorAt(here.position, rise, y) || FloorAt(here.position, -rise, y)) {
                    _storey = std::abs(y - feet.y);
                    _ground = std::min(y, feet.y);
                    return;
                }
            }
        }
    }
}

bool HouseKnowledge::OtherFloor(float a, float b) const {
    return std::abs(a - b) > _storey / 2;
}

}  // namespace autoplay
