/*
 * Checks one-instance behaviours, the debug panel and the enum helpers, each test in worlds it
 * builds for itself. Components react when their object comes alive and when the world steps, so a
 * test switches an object off first if something must be set before that moment. Instances and
 * systems are looked up through the current world, which changes when a world is stepped or made
 * current. The longer panel tests link objects and switches first, step once to let the panel show
 * the scene's state, and then drive the scene through the switches.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Toggle.h"
#include "game/host/DebugPanel.h"
#include "game/host/DebugSettings.h"
#include "game/host/DebugSystem.h"
#include "game/host/EnumUtils.h"
#include "game/host/SingletonBehaviour.h"

using namespace engine;

namespace {
// Smallest behaviour that can compete for an instance. TypeName supplies the type's name in the
// duplicate warning checked below.
struct Solo : SingletonBehaviour<Solo> {
    static constexpr const char* TypeName = "Solo";
};
enum class Colour { Red, Green };
}  // namespace

template <>
struct engine::EnumNames<Colour> {
    // Names stand in enumerator order, Red at 0 and Green at 1. A new colour needs its name at the
    // matching position and a larger array size.
    static constexpr std::array<std::string_view, 2> names{"Red", "Green"};
};

TEST(SingletonBehaviour, LaterDuplicateIsDestroyedAndWarningNamesBoth) {
    World world;
    log::CaptureSink sink;
    Solo* first = world.CreateGameObject("First")->AddComponent<Solo>();
    GameObject* second = world.CreateGameObject("Second");
    // Held as a Ref because the duplicate takes its whole GameObject with it: the Ref turns false,
    // while the raw pointer must not be followed after the next line.
    Ref<GameObject> secondRef(second);
    second->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance.get(), first);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(sink.Contains("Duplicate subclass of type Solo! eliminating Second while preserving First"));
    // Destroying the holder empties Instance, so it does not keep pointing at a dead object.
    world.Destroy(&first->gameObject());
    EXPECT_FALSE(Solo::Instance);
}

TEST(SingletonBehaviour, DestroyingANonInstanceKeepsInstance) {
    World world;
    Solo* first = world.CreateGameObject("First")->AddComponent<Solo>();
    GameObject* other = world.CreateGameObject("Other");
    other->SetActive(false);
    other->AddComponent<Solo>();  // never created, so never competes
    world.Destroy(other);
    EXPECT_EQ(Solo::Instance.get(), first);
}

TEST(SingletonBehaviour, KeptAcrossScenes) {
    World world;
    GameObject* go = world.CreateGameObject("Kept");
    // Inactive while the flag is set, so the behaviour finds _keepAcrossScenes already true when
    // the object is switched on.
    go->SetActive(false);
    go->AddComponent<Solo>()->_keepAcrossScenes = true;
    go->SetActive(true);
    world.sceneManager().RegisterScene("Next", [](World&, Scene&, std::string&) { return true; });
    world.sceneManager().LoadScene("Next");
    ASSERT_TRUE(Solo::Instance);
    // Surviving the load is half of the rule; the object must also belong to the world's
    // persistent scene by now.
    EXPECT_EQ(&Solo::Instance->gameObject().scene(), &world.persistentScene());
}

TEST(SingletonBehaviour, EachLiveWorldKeepsItsOwnInstance) {
    World first;
    Solo* inFirst = first.CreateGameObject("First")->AddComponent<Solo>();
    World second;
    GameObject* other = second.CreateGameObject("Second");
    Ref<GameObject> otherRef(other);
    Solo* inSecond = other->AddComponent<Solo>();
    EXPECT_TRUE(otherRef);  // not a duplicate: the first one lives in another world
    // Stepping a world makes it current, so Instance changes from one Solo to the other without
    // any assignment.
    second.Step(1.f / 60);
    EXPECT_EQ(Solo::Instance.get(), inSecond);
    first.Step(1.f / 60);
    EXPECT_EQ(Solo::Instance.get(), inFirst);
    first.Destroy(&inFirst->gameObject());
    EXPECT_FALSE(Solo::Instance);
    // Asks one world by name, whichever is current. Losing the first world's Solo has left the
    // second world's untouched.
    EXPECT_EQ(Solo::Instance.in(second), inSecond);
}

TEST(DebugPanel, CamerasLightsAndImmortal) {
    World world;
    auto* panel = world.CreateGameObject("panel")->AddComponent<DebugPanel>();
    GameObject* monster = world.CreateGameObject("monster");
    GameObject* obs = world.CreateGameObject("obs");
    monster->SetActive(false);
    panel->MonsterCamera = monster;
    panel->ObsCamera = obs;
    // The two views exclude each other: switching to one object switches the other off, in both
    // directions.
    panel->SetMonsterCamera(true);
    EXPECT_TRUE(monster->activeSelf());
    EXPECT_FALSE(obs->activeSelf());
    panel->SetMonsterCamera(false);
    EXPECT_TRUE(obs->activeSelf());
    EXPECT_FALSE(monster->activeSelf());
    DebugSystem::Instance().Initialize();
    panel->SetImmortal();
    EXPECT_TRUE(DebugSystem::Instance().Immortal);
}

TEST(DebugPanel, HiddenUnlessTheRunAsksForIt) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        World world;
        world.MakeCurrent();
        // Set before the panel exists and before the first frame, because a panel that is not
        // wanted switches off its own GameObject.
        world.Get<DebugSettings>().panelShown = shown;
        GameObject* overlay = world.CreateGameObject("Debug Overlay");
        overlay->AddComponent<DebugPanel>();
        world.Step(1.f / 60);
        EXPECT_EQ(overlay->activeSelf(), shown);
    }
}

TEST(DebugPanel, SwitchesShowTheStateAndDriveLightsImmortalityAndTheMonsterView) {
    World world;
    world.MakeCurrent();
    world.Get<DebugSettings>().panelShown = true;
    GameObject* player = world.CreateGameObject("Player Camera");
    player->SetTag("MainCamera");
    player->AddComponent<Camera>();
    GameObject* monster = world.CreateGameObject("Monster");
    monster->SetTag("Enemy");
    monster->transform().SetPosition({5, 0, 5});
    GameObject* monsterCamera = world.CreateGameObject("Monster Camera");
    monsterCamera->SetTag("MainCamera");
    monsterCamera->AddComponent<Camera>();
    // Off at the start, like the window lights, so the first frame has mixed states to show.
    monsterCamera->SetActive(false);
    GameObject* lights = world.CreateGameObject("Lights");
    GameObject* windows = world.CreateGameObject("Window Lights");
    windows->SetActive(false);

    auto* panel = world.CreateGameObject("Debug Overlay")->AddComponent<DebugPanel>();
    auto toggle = [&](const char* name) { return world.CreateGameObject(name)->AddComponent<Toggle>(); };
    Toggle* cameraSwitch = toggle("camera");
    Toggle* lightSwitch = toggle("lights");
    Toggle* windowSwitch = toggle("windows");
    Toggle* immortalSwitch = toggle("immortal");
    panel->MonsterCamera = monsterCamera;
    panel->lights = lights;
    panel->WindowLights = windows;
    panel->MonsterCameraToggle = cameraSwitch;
    panel->LightToggle = lightSwitch;
    panel->WindowLightToggle = windowSwitch;
    panel->ImmortalToggle = immortalSwitch;
    DebugSystem::Instance().Initialize();
    // The first frame brings the scene's state into the switches. Nothing here set them by hand,
    // so the four values below come from the linked objects and from DebugSystem.
    world.Step(1.f / 60);
    EXPECT_FALSE(cameraSwitch->isOn());
    EXPECT_TRUE(lightSwitch->isOn());
    EXPECT_FALSE(windowSwitch->isOn());
    EXPECT_FALSE(immortalSwitch->isOn());

    // Now the other direction: SetIsOn reaches the scene at once, with no Step before the checks.
    lightSwitch->SetIsOn(false);
    windowSwitch->SetIsOn(true);
    immortalSwitch->SetIsOn(true);
    EXPECT_FALSE(lights->activeSelf());
    EXPECT_TRUE(windows->activeSelf());
    EXPECT_TRUE(DebugSystem::Instance().Immortal);

    // One view is drawn: the monster's replaces the player's and follows the monster.
    cameraSwitch->SetIsOn(true);
    world.Step(1.f / 60);
    EXPECT_EQ(Camera::Main(world), monsterCamera->GetComponent<Camera>());
    EXPECT_FALSE(player->activeSelf());
    // The monster stands at (5, 0, 5), about 7.07 units from the origin, so a camera left at the
    // origin would miss the limit of 4.
    EXPECT_LT(glm::length(monsterCamera->transform().position() - monster->transform().position()), 4.f);
    cameraSwitch->SetIsOn(false);
    EXPECT_EQ(Camera::Main(world), player->GetComponent<Camera>());
    DebugSystem::Instance().Initialize();
}

TEST(DebugPanel, WithoutLinksTheSwitchesGoByTheLightsNames) {
    World world;
    world.MakeCurrent();
    auto* lamp = world.CreateGameObject("Lamp")->AddComponent<Light>();
    auto* moon = world.CreateGameObject("Moonlight")->AddComponent<Light>();
    auto* panel = world.CreateGameObject("Debug Overlay")->AddComponent<DebugPanel>();
    panel->SetLight(false);
    // With no objects linked, the name decides which switch a light obeys: Lamp follows SetLight,
    // Moonlight follows SetWindowLight, and neither call disturbs the other's light.
    EXPECT_FALSE(lamp->enabled());
    EXPECT_TRUE(moon->enabled());
    panel->SetWindowLight(false);
    EXPECT_FALSE(moon->enabled());
    panel->SetLight(true);
    EXPECT_TRUE(lamp->enabled());
    EXPECT_FALSE(moon->enabled());
}

TEST(EnumUtils, ValuesParseAndCount) {
    using Assets::Scripts::Library::EnumUtils;
    EXPECT_EQ(EnumUtils<Colour>::Count(), 2);
    EXPECT_EQ(EnumUtils<Colour>::GetValues(), (std::vector<Colour>{Colour::Red, Colour::Green}));
    // Letter case is ignored when a name is parsed.
    EXPECT_EQ(EnumUtils<Colour>::ParseEnum("gREEN"), Colour::Green);
    Colour c;
    // This form reports an unknown name by returning false. The test reads nothing from c, which
    // has no initial value.
    EXPECT_FALSE(EnumUtils<Colour>::ParseEnum("blue", c));
}
