// The walk of the shipped player template, pushed through the real joystick: the speed it
// settles at on a flat floor, up the house's stairs, how still it stands on them, how evenly
// the camera moves, how it slides along walls, and what its steps sound like.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "game/enemies/Room.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"
#include "game/player/CharacterLook.h"
#include "support/PlayerWorld.h"
#include "tests/support/ContentWorld.h"

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float Target = 2;  // m/s, every direction's target speed
constexpr Vector2 StickBase{200, 200};

/// Per frame of a walk: the body's speed (m/s) and where it is.
struct Sample {
    float speed;
    Vector3 position;
};

void PushStick(engine::InputState& input, const Vector2& direction) {
    input.InjectTouch(0, TouchPhase::Began, StickBase);
    input.InjectTouch(0, TouchPhase::Moved, StickBase + direction * 100.f);
}

void ReleaseStick(engine::InputState& input, const Vector2& direction) {
    input.InjectTouch(0, TouchPhase::Ended, StickBase + direction * 100.f);
}

/// `seconds` of frames of `frameTime` seconds each, or until `done`.
std::vector<Sample> Record(engine::World& world, Character& player, float seconds,
                           float frameTime = 1.f / 60.f, const std::function<bool()>& done = nullptr) {
    auto* body = player.GetComponent<engine::Rigidbody>();
    std::vector<Sample> samples;
    const int frames = static_cast<int>(std::lround(seconds / frameTime));
    for (int i = 0; i < frames && !(done && done()); ++i) {
        world.Step(frameTime);
        samples.push_back({glm::length(body->velocity()), player.transform().position()});
    }
    return samples;
}

void Print(const char* what, const std::vector<Sample>& s) {
    if (!std::getenv("WALK_CURVES")) {
        return;
    }
    std::printf("%s:", what);
    for (size_t i = 0; i < s.size(); i += 6) {
        std::printf(" %.2f", s[i].speed);
    }
    std::printf("\n");
}

// Every way, and as well at 20 frames a second as at 60: a push comes once a frame.
TEST(Walk, FlatFloorSettlesAtTheTargetSpeedEveryWay) {
    struct Case {
        const char* what;
        Vector2 stick;
        float frameTime;
    };
    const Case cases[] = {{"forward", {0, 1}, 1.f / 60},
                          {"backward", {0, -1}, 1.f / 60},
                          {"strafe right", {1, 0}, 1.f / 60},
                          {"strafe left", {-1, 0}, 1.f / 60},
                          {"forward at 30 fps", {0, 1}, 1.f / 30},
                          {"forward at 20 fps", {0, 1}, 1.f / 20},
                          {"backward at 20 fps", {0, -1}, 1.f / 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerWorld w;
        PushStick(w.input(), c.stick);
        const std::vector<Sample> s = Record(*w.world, *w.character, 6, c.frameTime);
        ReleaseStick(w.input(), c.stick);
        Print(c.what, s);
        const auto at = [&](float seconds) {
            return static_cast<size_t>(std::lround(seconds / c.frameTime)) - 1;
        };
        float highest = 0;
        for (size_t i = at(1); i < s.size(); ++i) {
            highest = std::max(highest, s[i].speed);
        }
        // The steady speed is the ground covered from the second second on over its time.
        const Vector3 covered = s.back().position - s[at(2)].position;
        const float steady = glm::length(Vector3(covered.x, 0, covered.z)) / 4;
        EXPECT_NEAR(steady, Target, 0.1f * Target);
        EXPECT_LE(highest, 1.3f * Target);
        if (std::getenv("WALK_CURVES")) {
            std::printf("%s: steady %.3f m/s, highest after 1 s %.3f m/s\n", c.what, steady, highest);
        }
        // And in the pushed direction.
        const Vector3 heading =
            w.character->transform().right() * c.stick.x + w.character->transform().forward() * c.stick.y;
        EXPECT_GT(glm::dot(glm::normalize(covered), heading), 0.99f);
    }
}

// Drawn between physics steps, the camera of a steady walk moves as far every frame, though
// 50 Hz steps fall 0, 1 or 2 to a 60 Hz frame.
TEST(Walk, TheCameraOfASteadyWalkMovesEvenlyEveryFrame) {
    PlayerWorld w;
    PushStick(w.input(), {0, 1});
    w.Run(1.5f);
    std::vector<Vector3> eye;
    for (int i = 0; i < 60; ++i) {
        w.Step();
        const engine::World::DrawScope drawn(*w.world);
        eye.push_back(w.character->camera()->transform().position());
    }
    std::vector<float> steps;
    for (size_t i = 1; i < eye.size(); ++i) {
        steps.push_back(glm::distance(eye[i], eye[i - 1]));
    }
    const float mean = std::accumulate(steps.begin(), steps.end(), 0.f) / static_cast<float>(steps.size());
    EXPECT_NEAR(mean, Target / 60, 0.1f * Target / 60);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], mean, 0.1f * mean) << "frame " << i;
    }
}

struct HouseWalk : test::ContentWorld {
    HouseWalk() {
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, 0);
        PlayerData::SetGhostMode(true);
        EXPECT_TRUE(scenes().LoadScene("Development_scene"));
        Step(3);
        for (Room* room : world->FindObjectsOfType<Room>()) {
            if (room->gameObject().name() == "Stairs") {
                well = room->gameObject().GetComponent<engine::Collider>()->bounds();
            }
        }
        player = Character::Instance.get();
        EXPECT_NE(player, nullptr);
        EXPECT_GT(well.extents.x, 0) << "no stair well";
    }
    /// Stands the player at `at` (x, z; the height found below), facing up the flight (+z).
    void StandAt(const Vector2& at, float y) {
        player->transform().SetPosition({at.x, y, at.y});
        player->characterLook()->SetRotation({0, 0, 0});
        player->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3(0));
        Step(30);
    }
    /// How far the capsule's centre stands above where it would rest on the ground under it.
    float Clearance() const {
        const Vector3 p = player->transform().position();
        auto* capsule = player->GetComponent<engine::CapsuleCollider>();
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(p, engine::vec3::down, hit, 10, engine::Physics::AllLayers,
                                      engine::QueryTriggerInteraction::Ignore)) {
            return 10;
        }
        const float cosine = std::max(hit.normal.y, 0.1f);
        const float rest = capsule->height() / 2 - capsule->radius() + capsule->radius() / cosine;
        return p.y - hit.point.y - rest;
    }

    engine::Bounds well;
    Character* player = nullptr;
};

// At 60 frames a second and at 30: the slope's larger push comes once a frame too.
TEST(Walk, UpTheHouseStairsAtTheTargetSpeedWithFeetOnTheFlight) {
    for (const float frameTime : {1.f / 60, 1.f / 30}) {
        SCOPED_TRACE(testing::Message() << "frames of " << frameTime << " s");
        HouseWalk h;
        ASSERT_NE(h.player, nullptr);
        h.StandAt({h.well.center.x, h.well.min().z + 1.5f}, 1.0f);
        const float foot = h.player->transform().position().y;
        PushStick(h.world->Get<engine::InputState>(), {0, 1});
        float lift = 0;
        const std::vector<Sample> s = Record(*h.world, *h.player, 10, frameTime, [&] {
            lift = std::max(lift, h.Clearance());
            return h.player->transform().position().y - foot > 3.1f;
        });
        float highest = 0;
        for (const Sample& sample : s) {
            highest = std::max(highest, sample.speed);
        }
        Print("stairs", s);
        EXPECT_GT(h.player->transform().position().y - foot, 3.1f) << "did not reach the landing";
        EXPECT_LE(highest, 1.2f * Target);
        EXPECT_LE(lift, 0.25f);
        if (std::getenv("WALK_CURVES")) {
            std::printf("stairs at %.0f fps: highest %.3f m/s, lift %.3f m, %.2f s\n", 1 / frameTime, highest,
                        lift, static_cast<float>(s.size()) * frameTime);
        }
    }
}

TEST(Walk, StandingOnTheStairsHoldsStill) {
    HouseWalk h;
    ASSERT_NE(h.player, nullptr);
    // Mid-flight, the stick untouched.
    h.StandAt({h.well.center.x, -4.0f}, 2.6f);
    const Vector3 start = h.player->transform().position();
    const std::vector<Sample> s = Record(*h.world, *h.player, 3);
    Print("standing", s);
    const float slid = glm::length(s.back().position - start);
    EXPECT_LT(slid, 0.05f);
    if (std::getenv("WALK_CURVES")) {
        std::printf("standing: slid %.4f m in 3 s\n", slid);
    }
}

// Walking at a slant into a wall slides the player along it instead of pinning them there.
TEST(Walk, SlantingIntoAHouseWallSlidesAlongIt) {
    HouseWalk h;
    ASSERT_NE(h.player, nullptr);
    // At the foot of the flight by its east wall, facing up the flight; the stick 40 degrees off
    // the wall's normal.
    h.StandAt({h.well.max().x - 0.6f, h.well.min().z + 0.2f}, 1.0f);
    const float a = glm::radians(40.f);
    const Vector2 stick{std::cos(a), std::sin(a)};
    PushStick(h.world->Get<engine::InputState>(), stick);
    h.Step(30);
    const float from = h.player->transform().position().z;
    h.Step(60);
    const float along = h.player->transform().position().z - from;
    EXPECT_GT(along, Target * std::sin(a) * 0.9f) << "slid only " << along << " m in 1 s";
}

// A step sounds like the floor it is taken on: the floor's material picks the clips.
TEST(Footsteps, StepsSoundLikeTheFloorUnderfoot) {
    HouseWalk h;
    ASSERT_NE(h.player, nullptr);
    struct Case {
        const char* room;
        size_t keyPoint;
        const char* clip;  // the step clips' common name
    };
    const Case cases[] = {{"Hall", 0, "Wood"},
                          {"Living Room", 0, "Carpet"},
                          {"Kitchen", 0, "Tile"},
                          {"Pantry", 0, "Stone"},
                          {"Stairs", 1, "Wood"}};
    auto* source = h.player->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        Room* room = nullptr;
        for (Room* r : h.world->FindObjectsOfType<Room>()) {
            if (r->gameObject().name() == c.room) {
                room = r;
            }
        }
        ASSERT_NE(room, nullptr);
        ASSERT_GT(room->KeyPoints.size(), c.keyPoint);
        const Vector3 at = room->KeyPoints[c.keyPoint]->position();
        h.StandAt({at.x, at.z}, at.y + 1.0f);
        source->SetClip(nullptr);
        auto& input = h.world->Get<engine::InputState>();
        PushStick(input, {0.2f, 1});
        h.Wait(0.6);  // the first step sounds after half a second
        ReleaseStick(input, {0.2f, 1});
        h.Step(2);
        ASSERT_NE(source->clip(), nullptr);
        EXPECT_EQ(source->clip()->name.rfind(c.clip, 0), 0u) << source->clip()->name;
    }
}

}  // namespace
