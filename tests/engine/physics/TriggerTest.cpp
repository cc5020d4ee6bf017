#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

// A static trigger zone at the origin and a kinematic ball that walks in and out of it.
class Triggers : public PhysicsScene {
  protected:
    Triggers() {
        zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        zone->gameObject().AddComponent<TriggerLog>()->out = &log;
        ball = Sphere("ball", {5, 0, 0}, 0.25f);
        ball->gameObject().AddComponent<Rigidbody>()->SetIsKinematic(true);
        ball->gameObject().AddComponent<TriggerLog>()->out = &log;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    using Lines = std::vector<std::string>;

    std::vector<std::string> log;
    BoxCollider* zone = nullptr;
    SphereCollider* ball = nullptr;
};

TEST_F(Triggers, EnterAndLeaveOnMoveReachBothObjects) {
    FixedStep();
    EXPECT_TRUE(Take().empty());
    ball->transform().SetPosition({0.5f, 0, 0});
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"zone enter:ball", "ball enter:zone"}));
    FixedStep();
    ball->transform().SetPosition({0.9f, 0, 0});
    FixedStep();
    EXPECT_TRUE(Take().empty());  // still inside: no repeat
    ball->transform().SetPosition({5, 0, 0});
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"zone exit:ball", "ball exit:zone"}));

    // Straight from one zone into another: the leave comes before the enter.
    Box("next", {0, 0, 10}, {2, 2, 2}, 0, true);
    ball->transform().SetPosition({0, 0, 10});
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"ball enter:next"}));
    ball->transform().SetPosition({0, 0, 0});
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"ball exit:next", "zone enter:ball", "ball enter:zone"}));
}

TEST_F(Triggers, DisableReportsNoLeaveAndReenableEntersAgain) {
    ball->transform().SetPosition({0, 0, 0});
    FixedStep();
    Take();
    ball->SetEnabled(false);
    FixedStep();
    FixedStep();
    EXPECT_TRUE(Take().empty());
    ball->SetEnabled(true);
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"zone enter:ball", "ball enter:zone"}));

    ball->gameObject().SetActive(false);
    FixedStep();
    EXPECT_TRUE(Take().empty());
    ball->gameObject().SetActive(true);
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"zone enter:ball", "ball enter:zone"}));

    // Disabling the zone itself behaves the same way.
    zone->SetEnabled(false);
    FixedStep();
    EXPECT_TRUE(Take().empty());
    zone->SetEnabled(true);
    FixedStep();
    EXPECT_EQ(Take(), (Lines{"zone enter:ball", "ball enter:zone"}));
}

TEST_F(Triggers, DestroyReportsNoLeave) {
    ball->transform().SetPosition({0, 0, 0});
    FixedStep();
    Take();
    world.Destroy(&ball->gameObject());
    FixedStep();
    FixedStep();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, NeedARigidBodyOnOneSide) {
    GameObject* crate = Object("crate", {0, 0, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<TriggerLog>()->out = &log;
    Box("zone2", {0.5f, 0, 0}, {1, 1, 1}, 0, true)->gameObject().AddComponent<TriggerLog>()->out = &log;
    FixedStep();
    EXPECT_TRUE(Take().empty());  // static against static trigger: nothing
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    FixedStep();
    const Lines got = Take();
    EXPECT_EQ(got.size(), 4u);  // crate with zone and zone2, both ways
}

TEST_F(Triggers, BodyOnParentHearsChildTriggerAndDynamicBodyEnters) {
    // A falling body whose trigger probe is a child: the probe's object and the body's object hear it.
    GameObject* body = Object("player", {0, 3, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    body->AddComponent<SphereCollider>()->SetRadius(0.3f);
    body->AddComponent<TriggerLog>()->out = &log;
    world.Destroy(&ball->gameObject());
    FixedStep();
    Take();
    rb->SetVelocity({0, -10, 0});
    for (int i = 0; i < 15 && log.empty(); ++i) FixedStep();
    EXPECT_EQ(Take(), (Lines{"zone enter:player", "player enter:zone"}));

    GameObject* probe = world.CreateGameObject("probe", &body->transform());
    auto* sensor = probe->AddComponent<SphereCollider>();
    sensor->SetIsTrigger(true);
    probe->AddComponent<TriggerLog>()->out = &log;
    Box("room", {0, 0, 10}, {4, 4, 4}, 0, true)->gameObject().AddComponent<TriggerLog>()->out = &log;
    rb->SetIsKinematic(true);
    body->transform().SetPosition({0, 0, 10});
    FixedStep();
    const Lines got = Take();
    // Leaving the zone (the body's sphere), entering the room with both the sphere and the probe.
    EXPECT_NE(std::find(got.begin(), got.end(), "player exit:zone"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "probe enter:room"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "room enter:probe"), got.end());
    EXPECT_EQ(std::count(got.begin(), got.end(), "player enter:room"), 2);  // its sphere, and its child probe
}

TEST_F(Triggers, CallbackMayDestroyWhatItHears) {
    struct Eater : Component {
        void OnTriggerEnter(Collider& other) override { world().Destroy(&other.gameObject()); }
    };
    zone->gameObject().AddComponent<Eater>();
    ball->transform().SetPosition({0, 0, 0});
    FixedStep();
    EXPECT_EQ(world.Find("ball"), nullptr);
    FixedStep();
    // Only the zone's own log heard the enter; the ball's log was cut off by the destroy.
    EXPECT_EQ(Take(), (Lines{"zone enter:ball"}));
}

}  // namespace
}  // namespace physics_test
