#pragma once
// What a running level must remember to come back after the game was killed: the player, the
// inventory, the quests, the monsters, the timers that matter, the level clock and the scares.
// Taken from the live scene and put back into a freshly loaded one of the same level. Objects
// are named by their place in the scene's hierarchy, checked against their names.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"

namespace engine {
class World;
}

/// One object of the level's scene.
struct SnapshotObject {
    std::string path;  ///< child indices from the scene's root, e.g. "4/0/12"; empty: none
    std::string name;  ///< the object's name, checked on the way back
    bool empty() const { return path.empty(); }
};

struct ResumeSnapshot {
    /// A snapshot of another format is set aside, never read.
    static constexpr int FormatVersion = 1;

    int version = FormatVersion;
    std::string scene;
    int level = 0;
    /// Seconds since the level started (its best-time clock, pauses included).
    double levelClock = 0;

    struct Player {
        engine::Vector3 position{0};
        float yaw = 0, pitch = 0;  ///< degrees: body about +Y, camera about its x
        int health = 2;
        SnapshotObject hiddenIn;        ///< the bed or cupboard; none in the open or a shadow
        engine::Vector3 hiddenFrom{0};  ///< where the player stood before hiding
        SnapshotObject caughtBy;        ///< the trap holding the player
    } player;

    struct Stack {
        std::string item;
        int amount = 0;
    };
    std::vector<Stack> inventory;
    std::string selected;  ///< the selected stack's item; empty: nothing in the hand

    struct Quest {
        SnapshotObject object;
        int state = 0;                       ///< QuestObjectState
        std::vector<std::string> installed;  ///< a composite quest's parts already in
    };
    std::vector<Quest> quests;
    /// Quests in the order they completed, so that the chain is walked again the same way.
    std::vector<SnapshotObject> completed;

    struct Monster {
        SnapshotObject object;
        std::string
            state;  ///< "Idle", "Patrol", "GoToPoint", "InspectRoom", "FindCover", "Chase", "Attack", "Rage"
        engine::Vector3 position{0}, forward{0, 0, 1}, destination{0};
        SnapshotObject target;  ///< the room it inspects or the hiding place it walks to
    };
    std::vector<Monster> monsters;

    /// Seconds left of the hint button's cooldown; 0: ready.
    float hintCooldown = 0;

    struct Trap {
        SnapshotObject object;
        std::string state;  ///< "armed", "caught", "gone"
        engine::Vector3 position{0};
    };
    std::vector<Trap> traps;

    struct Scare {
        SnapshotObject object;
        bool active = true;  ///< false once fired for good, or left out of this run
    };
    std::vector<Scare> scares;

    nlohmann::json ToJson() const;
    /// Throws std::exception on a document that is not a snapshot of this format.
    static ResumeSnapshot FromJson(const nlohmann::json& doc);
};

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

SnapshotObject NameOf(const engine::GameObject& object);
/// The object at `ref`'s place when it still bears that name, else null.
engine::GameObject* FindNamed(engine::Scene& scene, const SnapshotObject& ref);

/// The running level of `world` as a snapshot, `completed` being the quests' completion order
/// so far; false (nothing to keep) when no level runs.
bool CaptureSnapshot(engine::World& world, const std::vector<SnapshotObject>& completed, ResumeSnapshot& out);
/// Puts `snapshot` back into the level `world` has just started. Entries that no longer fit the
/// scene are skipped; the count of them is returned (0: everything found its place).
int RestoreSnapshot(engine::World& world, const ResumeSnapshot& snapshot);
