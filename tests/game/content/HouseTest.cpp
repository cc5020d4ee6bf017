// The shipped house as the level design needs it: its rooms by name on two floors, doors,
// hiding places, hazards and scares in the numbers the levels rely on, every room and every
// level's quests a walk away, a portal in every doorway, and a stair the player really climbs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderPortal.h"
#include "engine/render/RenderRoom.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "game/enemies/Door.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyPoints.h"
#include "game/enemies/Room.h"
#include "game/hazards/Granny.h"
#include "game/hazards/LightFlickerEffect.h"
#include "game/hazards/ScaryShadow.h"
#include "game/hazards/Screamer.h"
#include "game/hazards/ScreamerController.h"
#include "game/hazards/ScreamerGirl.h"
#include "game/hazards/SpiderWeb.h"
#include "game/hazards/SpiderWebSpawner.h"
#include "game/hazards/Thunder.h"
#include "game/hazards/TrapController.h"
#include "game/input/InputSystem.h"
#include "game/interaction/Bed.h"
#include "game/interaction/Cupboard.h"
#include "game/interaction/InteractionScaner.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"
#include "game/player/CharacterLook.h"
#include "game/quests/LevelGoal.h"
#include "game/quests/MainDoorObject.h"
#include "game/quests/QuestObject.h"
#include "tests/support/ContentWorld.h"

namespace {

using Assets::Scripts::Enviroment::Door;

struct House : test::ContentWorld {
    House() {
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, 0);
        PlayerData::SetGhostMode(true);
        EXPECT_TRUE(scenes().LoadScene("Development_scene"));
    }
    template <class T>
    size_t Count() {
        // True counts inactive objects as well.
        return world->FindObjectsOfType<T>(true).size();
    }
    /// Keyboard walking, a few frames in: the player, and the stair well's bounds (zero when
    /// the house has no room called "Stairs").
    Character* ReadyToWalkTheStairs(engine::Bounds& well) {
        world->Get<InputSpace::InputSystem>().SetForcedInputType(InputSpace::InputType::Standalone);
        Step(3);
        // `well` is written only when the room is found, so callers test its extents before they
        // use it. That room needs a collider, which gives the bounds.
        for (Room* room : world->FindObjectsOfType<Room>()) {
            if (room->gameObject().name() == "Stairs") {
                well = room->gameObject().GetComponent<engine::Collider>()->bounds();
            }
        }
        return Character::Instance.get();
    }
};

TEST(House, HoldsWhatTheLevelsNeed) {
    House h;  // counted before the first frame, while traps and screamers are still unchosen

    std::set<std::string> names;
    std::set<int> floors;
    for (Room* room : h.world->FindObjectsOfType<Room>(true)) {
        names.insert(room->gameObject().name());
        EXPECT_GE(room->KeyPoints.size(), 3u) << room->gameObject().name();
        if (auto* volume = room->gameObject().GetComponent<engine::Collider>()) {
            // Heights go in as whole tenths of a metre, so a small float error does not make a new
            // floor: 3.2 and 3.198 both give 32, while a room at 3.3 gives 33 and fails the
            // comparison below.
            floors.insert(static_cast<int>(std::lround(volume->bounds().min().y * 10)));
        }
    }
    for (const char* name :
         {"Hall", "Corridor", "Kitchen", "Dining Room", "Living Room", "Bathroom", "Pantry", "Boiler Room",
          "Stairs", "Landing", "Master Bedroom", "Nursery", "Study", "Upstairs Bath", "Attic Storage"}) {
        EXPECT_TRUE(names.count(name)) << "no room " << name;
    }
    EXPECT_EQ(floors, (std::set<int>{0, 32})) << "rooms stand on the ground and the upper floor";

    size_t shadows = 0;
    for (engine::Collider* c : h.world->FindObjectsOfType<engine::Collider>(true)) {
        shadows += c->isTrigger() && c->gameObject().CompareTag("SavePlace");
    }
    size_t webs = h.Count<SpiderWeb>();
    auto* traps = h.world->FindObjectOfType<TrapController>(true);
    ASSERT_NE(traps, nullptr);
    ASSERT_NE(EnemyController::Instance, nullptr);
    ASSERT_NE(LevelController::Instance, nullptr);
    const auto* controllers = h.world->FindObjectOfType<ScreamerController>(true);
    ASSERT_NE(controllers, nullptr);

    // Lower bounds, so the house may gain things freely. The table is filled before any row is
    // compared, which is why the pointers its rows read through are asserted above.
    struct Row {
        const char* what;
        size_t have, atLeast;
    } rows[] = {
        {"rooms", names.size(), 10},
        {"room doors", h.Count<Door>(), 8},
        {"cupboards", h.Count<Cupboard>(), 6},
        {"beds", h.Count<Bed>(), 4},
        {"shadow zones", shadows, 4},
        {"trap points", traps->GenerationPoints.size(), 10},
        {"web spawners", h.Count<SpiderWebSpawner>(), 2},
        {"web spots", webs, 8},
        {"screamers", h.Count<Screamer>(), 3},
        {"girl screamers", h.Count<ScreamerGirl>(), 1},
        {"shadow figures the screamer controller may remove", controllers->Shadows.size(), 1},
        {"shadow figures", h.Count<ScaryShadow>(), 1},
        {"flickering lights", h.Count<LightFlickerEffect>(), 1},
        {"Granny", h.Count<Granny>(), 1},
        {"Thunder", h.Count<Thunder>(), 1},
        {"monsters", EnemyController::Instance->Enemies.size(), 1},
        {"patrol point sets", h.Count<EnemyPoints>(), 2},
    };
    // EXPECT rather than ASSERT, so one run names every row that falls short.
    for (const Row& row : rows) {
        EXPECT_GE(row.have, row.atLeast) << row.what;
    }
    EXPECT_EQ(traps->TrapsCount, 3);

    MainDoorObject* exit = LevelController::Instance->MainDoorObject.get();
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->RedLight && exit->GreenLight && exit->Blocker);
    EXPECT_NE(LevelController::Instance->ExitHinTransform, nullptr);
}

TEST(House, EveryRoomIsReachableFromTheHallAndSeenThroughADoorway) {
    House h;
    h.Step(2);
    Room* hall = nullptr;
    for (Room* room : h.world->FindObjectsOfType<Room>(true)) {
        if (room->gameObject().name() == "Hall") hall = room;
    }
    ASSERT_NE(hall, nullptr);
    ASSERT_FALSE(hall->KeyPoints.empty());
    const engine::Vector3 start = hall->KeyPoints.front()->position();
    engine::NavMeshPath path;
    for (Room* room : h.world->FindObjectsOfType<Room>(true)) {
        for (const auto& point : room->KeyPoints) {
            ASSERT_TRUE(point) << room->gameObject().name();
            EXPECT_TRUE(
                engine::NavMesh::CalculatePath(start, point->position(), engine::NavMesh::AllAreas, path) &&
                path.status == engine::NavMeshPathStatus::PathComplete)
                << "no walk from the Hall to a key point of " << room->gameObject().name();
        }
    }

    // Doors and open doorways each carry a portal joining the two rooms on either side, and every
    // room is joined to another by one (else the culling would never show it from outside).
    std::set<const engine::RenderRoom*> joined;
    for (engine::RenderPortal* portal : h.world->FindObjectsOfType<engine::RenderPortal>(true)) {
        EXPECT_EQ(portal->rooms.size(), 2u) << portal->gameObject().name();
        for (const auto& room : portal->rooms) joined.insert(room.get());
    }
    for (Door* door : h.world->FindObjectsOfType<Door>(true)) {
        EXPECT_NE(door->gameObject().GetComponentInChildren<engine::RenderPortal>(true), nullptr)
            << door->gameObject().name() << " has no portal";
    }
    for (engine::RenderRoom* room : h.world->FindObjectsOfType<engine::RenderRoom>(true)) {
        EXPECT_TRUE(joined.count(room)) << room->gameObject().name() << " has no doorway with a portal";
    }
}

TEST(House, EveryLevelsQuestsLieWithinReachOfAWalkFromItsStart) {
    House h;
    h.Step(2);
    ASSERT_NE(LevelController::Instance, nullptr);
    const auto& levels = LevelController::Instance->Levels;
    ASSERT_FALSE(levels.empty());
    engine::NavMeshPath path;
    for (size_t n = 0; n < levels.size(); ++n) {
        LevelGoal* goal = levels[n].get();
        ASSERT_TRUE(goal && goal->StartTransform) << "level " << n + 1;
        const engine::Vector3 start = goal->StartTransform->position();
        const auto quests = goal->gameObject().GetComponentsInChildren<QuestObject>(true);
        EXPECT_FALSE(quests.empty()) << "level " << n + 1;
        for (QuestObject* quest : quests) {
            // The object may stand on a table or hang on a wall: the player reaches it from a
            // floor point within the scanner's ray, and that point must be a whole walk away.
            const engine::Vector3 at = quest->transform().position();
            engine::NavMeshHit floor;
            const bool near = engine::NavMesh::SamplePosition(at, floor, InteractionScaner::RaycastDistance,
                                                              engine::NavMesh::AllAreas);
            const bool walked =
                near &&
                engine::NavMesh::CalculatePath(start, floor.position, engine::NavMesh::AllAreas, path) &&
                path.status == engine::NavMeshPathStatus::PathComplete;
            EXPECT_TRUE(walked) << "level " << n + 1 << ": " << quest->gameObject().name()
                                << " is out of reach";
        }
    }
}

TEST(House, ThePlayerWalksUpTheStairsToTheLanding) {
    House h;
    engine::Bounds well;
    Character* player = h.ReadyToWalkTheStairs(well);
    ASSERT_NE(player, nullptr);
    ASSERT_GT(well.extents.x, 0) << "no stair well";

    // At the foot of the flight, facing up it (+z), walking as the keyboard does.
    player->transform().SetPosition({well.center.x, 1.0f, well.min().z + 1.5f});
    // The identity, with w first: facing +z.
    player->transform().SetRotation(engine::Quaternion(1, 0, 0, 0));
    // The player settles before the foot is measured, so a drop from y = 1 does not distort the
    // climb.
    h.Step(10);
    const float foot = player->transform().position().y;
    auto& input = h.world->Get<engine::InputState>();
    input.InjectKey("w", true);
    float climbed = 0;
    // At most 720 frames, ended as soon as the height is reached. 3.1 is just short of the 3.2
    // between the two floors.
    for (int frame = 0; frame < 60 * 12 && climbed < 3.1f; ++frame) {
        h.Step();
        climbed = std::max(climbed, player->transform().position().y - foot);
    }
    input.InjectKey("w", false);
    EXPECT_GT(climbed, 3.1f) << "the player climbed only " << climbed << " m";
}

// And down again from the landing, as the bot does in a hurry: the feet stay on the flight,
// never thrown up off its top edge.
TEST(House, ThePlayerWalksDownTheStairsWithoutBeingThrownUp) {
    House h;
    engine::Bounds well;
    Character* player = h.ReadyToWalkTheStairs(well);
    ASSERT_NE(player, nullptr);
    ASSERT_GT(well.extents.x, 0) << "no stair well";

    // From the landing or the head of the flight (x from the well's middle, z from its upper
    // end), walking down it at a slant or straight.
    struct Case {
        const char* what;
        // Metres and degrees. Positive z lies out on the landing, negative z already over the
        // flight. Yaw 180 faces -z, down the stairs; 166 slants towards +x, so over the 2.4 m to
        // the well x goes from -1.1 by 2.4 * tan(14 degrees) = 0.6 to -0.5.
        float x, z, yaw;
    };
    const Case cases[] = {{"from the landing, slanting", -1.1f, 2.4f, 166},
                          {"from the landing, straight", -0.5f, 1.6f, 180},
                          {"from the head of the flight", 0, -1.2f, 180},
                          {"from the head, left side", -0.9f, -1.2f, 180},
                          {"from the head, right side", 0.9f, -1.2f, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One metre above the upper floor's 3.2; the steps before `top` is read let the player
        // come to rest.
        player->transform().SetPosition({well.center.x + c.x, 4.2f, well.max().z + c.z});
        player->characterLook()->SetRotation({0, c.yaw, 0});
        // One player serves all the cases: without this, speed from the last descent would carry
        // over into the next.
        player->GetComponent<engine::Rigidbody>()->SetVelocity(engine::Vector3(0));
        h.Step(20);
        const float top = player->transform().position().y;
        auto& input = h.world->Get<engine::InputState>();
        input.InjectKey("w", true);
        // Both start at the resting height, so neither the rise nor the descent checked below can
        // come out negative.
        float highest = top, lowest = top;
        // All 360 frames run, with no early end, since a throw could come anywhere on the way.
        for (int frame = 0; frame < 60 * 6; ++frame) {
            h.Step();
            highest = std::max(highest, player->transform().position().y);
            lowest = std::min(lowest, player->transform().position().y);
        }
        input.InjectKey("w", false);
        h.Step(10);
        EXPECT_LT(highest - top, 0.2f) << "thrown " << highest - top << " m up";
        // A player stuck at the top would pass the check for a throw, so the descent is checked as
        // well.
        EXPECT_LT(lowest, top - 3.0f) << "came down only " << top - lowest << " m";
    }
}

}  // namespace
