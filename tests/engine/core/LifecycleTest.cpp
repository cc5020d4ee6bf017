/*
 * Fixes the order in which World runs component callbacks, and what happens to objects and scenes
 * that are destroyed, switched off or loaded, inside a frame or outside one. Probe components
 * write their id and callback name to a shared log through g_log, which the Lifecycle fixture
 * points at its own list for each test. Whole logs are compared, so an extra or missing call fails
 * just like a wrong order. The scene tests register small builder functions and then look for the
 * objects those make.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Does not own the list. A global is used because AddComponent builds the probe and calls Awake
// before the test gets a pointer through which to hand it a log.
std::vector<std::string>* g_log = nullptr;

// Awake and OnEnable run inside AddComponent on an active object, so they are logged under the
// default id "p" even when the test sets another id on the next line.
struct Probe : Component {
    std::string id = "p";
    void Say(const char* what) {
        if (g_log) g_log->push_back(id + ":" + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

// Components with a lower ExecutionOrder run earlier in each phase, whatever order they were
// created in.
struct Early : Probe {
    static constexpr int ExecutionOrder = -100;
};

struct SelfDestroyer : Component {
    int updates = 0;
    void Update() override {
        ++updates;
        // Destroys the object whose Update is still running, so the component has to stay in
        // memory until this call returns.
        world().Destroy(&gameObject());
    }
};

struct Spawner : Component {
    Probe* spawned = nullptr;
    void Update() override {
        // Makes one child only, so the next frame's log holds the calls of a single probe.
        if (spawned) return;
        spawned = world().CreateGameObject("child")->AddComponent<Probe>();
        spawned->id = "s";
    }
};

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override { g_log = &log; }
    // Runs before the members are destroyed, so callbacks made while the world is torn down find
    // no log and write nothing.
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    World world;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(Lifecycle, ActiveObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
    auto* p = world.CreateGameObject("a")->AddComponent<Probe>();
    EXPECT_EQ(log, (Lines{"p:Awake", "p:OnEnable"}));
    log.clear();
    world.Step(0.1f);
    world.Step(0.1f);
    // Two frames but one Start: it runs ahead of the first Update and is not repeated.
    EXPECT_EQ(log, (Lines{"p:Start", "p:Update", "p:LateUpdate", "p:Update", "p:LateUpdate"}));
    EXPECT_TRUE(p->isActiveAndEnabled());
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationOnly) {
    GameObject* go = world.CreateGameObject("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    // A frame passes with the object inactive, to show that not even Awake runs until it is
    // activated.
    world.Step(0.1f);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(log, (Lines{"p:Awake", "p:OnEnable"}));
    log.clear();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(log, (Lines{"p:OnDisable", "p:OnEnable"}));
}

TEST_F(Lifecycle, DeactivatingParentDisablesSubtree) {
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    child->AddComponent<Probe>()->id = "c";
    log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched; only its state within the hierarchy follows the parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(log, (Lines{"c:OnDisable"}));
}

TEST_F(Lifecycle, DisabledComponentStartsWhenEnabled) {
    auto* p = world.CreateGameObject("a")->AddComponent<Probe>();
    // Disabled before its first frame, so Start is still owed. Awake has already run and is not
    // repeated when the component is enabled again.
    p->SetEnabled(false);
    world.Step(0.1f);
    log.clear();
    p->SetEnabled(true);
    world.Step(0.1f);
    EXPECT_EQ(log, (Lines{"p:OnEnable", "p:Start", "p:Update", "p:LateUpdate"}));
}

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder) {
    auto* a = world.CreateGameObject("a")->AddComponent<Probe>();
    a->id = "a";
    auto* b = world.CreateGameObject("b")->AddComponent<Early>();
    b->id = "b";
    auto* c = world.CreateGameObject("c")->AddComponent<Probe>();
    c->id = "c";
    log.clear();
    world.Step(0.1f);
    // Each phase finishes for all components before the next begins. Within a phase b leads with
    // its order of -100, though it was made second, and a and c follow in creation order.
    EXPECT_EQ(log, (Lines{"b:Start", "a:Start", "c:Start", "b:Update", "a:Update", "c:Update", "b:LateUpdate",
                          "a:LateUpdate", "c:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyDuringOwnCallbackIsDeferredAndRefsReadNullAtOnce) {
    GameObject* go = world.CreateGameObject("a");
    auto* d = go->AddComponent<SelfDestroyer>();
    // Added after the destroyer and with no order of its own, so its Update would come second.
    go->AddComponent<Probe>();
    Ref<GameObject> ref(go);
    Ref<SelfDestroyer> cref(d);
    log.clear();
    // Starts run before the first Update, so the probe does get its Start. The destroyer's Update
    // then dooms the object, and the probe is given no Update or LateUpdate, only OnDisable and
    // OnDestroy.
    world.Step(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    // The probe started and updated in the same frame (it runs after the destroyer), then went away.
    EXPECT_EQ(log, (Lines{"p:Start", "p:OnDisable", "p:OnDestroy"}));
    EXPECT_TRUE(world.sceneManager().GetActiveScene()->objects().empty());
}

TEST_F(Lifecycle, DestroyRemovesChildrenAndSkipsOnDestroyWithoutAwake) {
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    // Must come before the probe is added; on an active object AddComponent would call Awake at
    // once.
    child->SetActive(false);
    child->AddComponent<Probe>();  // never awoken
    Ref<GameObject> childRef(child);
    world.Destroy(parent);
    EXPECT_FALSE(childRef);
    // The log was never cleared, so this covers the child's whole life: without an Awake there is
    // no OnDisable or OnDestroy either.
    EXPECT_TRUE(log.empty());
}

TEST_F(Lifecycle, ComponentMadeDuringUpdateStartsNextFrame) {
    auto* s = world.CreateGameObject("spawner")->AddComponent<Spawner>();
    // The child is made in the middle of this frame. It awakes on the spot but gets neither Start
    // nor the frame's LateUpdate.
    world.Step(0.1f);
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_EQ(log, (Lines{"p:Awake", "p:OnEnable"}));  // its id is set after creation
    log.clear();
    world.Step(0.1f);
    EXPECT_EQ(log, (Lines{"s:Start", "s:Update", "s:LateUpdate"}));
}

TEST(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    World world;
    // A builder fills the new scene it is given and returns true for success; the string is for an
    // error message.
    world.sceneManager().RegisterScene("A", [](World& w, Scene& s, std::string&) {
        w.CreateGameObjectIn(s, "inA", true);
        return true;
    });
    world.sceneManager().RegisterScene("B", [](World& w, Scene& s, std::string&) {
        w.CreateGameObjectIn(s, "inB", true);
        return true;
    });
    ASSERT_TRUE(world.sceneManager().LoadScene("A"));
    GameObject* kept = world.CreateGameObject("kept");
    // Without this the object would go with scene A, which was the active scene when it was
    // created.
    world.DontDestroyOnLoad(*kept);
    Ref<GameObject> inA(world.Find("inA"));
    ASSERT_TRUE(inA);
    ASSERT_TRUE(world.sceneManager().LoadScene("B"));
    EXPECT_FALSE(inA);
    EXPECT_NE(world.Find("inB"), nullptr);
    EXPECT_EQ(world.Find("kept"), kept);
    // The place where persistent objects live is not counted as a scene.
    EXPECT_EQ(world.sceneManager().sceneCount(), 1);
    EXPECT_EQ(world.sceneManager().GetActiveScene()->name(), "B");
}

TEST(Scenes, AsyncAdditiveCompletesNextFrameAndUnloads) {
    World world;
    world.sceneManager().RegisterScene("Extra", [](World& w, Scene& s, std::string&) {
        w.CreateGameObjectIn(s, "extra", true);
        return true;
    });
    std::vector<int> order;
    auto op = world.sceneManager().LoadSceneAsync("Extra", LoadSceneMode::Additive);
    op->OnCompleted([&](AsyncOperation&) { order.push_back(static_cast<int>(world.clock().frameCount)); });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world.Find("extra"), nullptr);
    world.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    // One entry, with frame count 1: the callback ran once, during the first Step after the
    // request.
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(world.sceneManager().sceneCount(), 2);
    // An additive load leaves the active scene alone, here the one the world began with. That
    // scene and Extra make the count of 2.
    EXPECT_EQ(world.sceneManager().GetActiveScene()->name(), "Untitled");
    auto un = world.sceneManager().UnloadSceneAsync("Extra");
    // Unloading also waits for a frame before the scene and its objects go.
    world.Step(0.1f);
    EXPECT_TRUE(un->isDone());
    EXPECT_EQ(world.Find("extra"), nullptr);
    EXPECT_EQ(world.sceneManager().sceneCount(), 1);
}

TEST(Scenes, FailedLoadKeepsOldScene) {
    namespace log = engine::log;
    World world;
    world.CreateGameObject("old");
    world.sceneManager().RegisterScene("Broken", [](World&, Scene&, std::string& e) {
        e = "broken.json:3: unknown component type 'Nope'";
        return false;
    });
    // Must exist before the load, since the builder's message is looked for in the log and
    // LoadScene itself returns only false.
    log::CaptureSink sink;
    EXPECT_FALSE(world.sceneManager().LoadScene("Broken"));
    EXPECT_TRUE(sink.Contains("broken.json:3: unknown component type 'Nope'"));
    EXPECT_NE(world.Find("old"), nullptr);
}

TEST(Destroy, OnDestroyThatDestroysAnotherObjectOutsideAFrame) {
    struct Chain : Component {
        Ref<GameObject> next;
        // For b, `next` was never set, so this passes null to Destroy, which has to accept it.
        void OnDestroy() override { world().Destroy(next.get()); }
    };
    World world;
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    a->AddComponent<Chain>()->next = b;
    b->AddComponent<Chain>();
    // No frame is running, so there is no later Step to finish the work: both objects must be gone
    // when this returns, though b is destroyed from inside a's OnDestroy.
    world.Destroy(a);
    EXPECT_EQ(world.Find("a"), nullptr);
    EXPECT_EQ(world.Find("b"), nullptr);
    EXPECT_TRUE(world.sceneManager().GetActiveScene()->objects().empty());
}

TEST(Destroy, AddComponentWhoseAwakeDestroysItsObjectReturnsNull) {
    struct Quitter : Component {
        void Awake() override { world().Destroy(&gameObject()); }
    };
    World world;
    GameObject* go = world.CreateGameObject("quitter");
    Ref<GameObject> ref(go);
    // Awake runs inside AddComponent, so the object is already destroyed when the call returns.
    // Null takes the place of a dangling pointer, and code that adds a component which may do this
    // has to check the result.
    EXPECT_EQ(go->AddComponent<Quitter>(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.Find("quitter"), nullptr);
}

namespace {
// Asks for a single load of `scene` from its Update, `times` frames running.
struct LoadsFromUpdate : Component {
    std::string scene;
    int times = 1;
    void Update() override {
        // Counts down on each Update, so with `times` at 1 the first frame asks for the load and
        // later ones do nothing.
        if (times-- > 0) world().sceneManager().LoadScene(scene);
    }
};
}  // namespace

TEST(Scenes, LoadsAskedForInAFrameRunAtItsEndAndTheLastSingleOneWins) {
    World world;
    int builtA = 0, builtB = 0;
    world.sceneManager().RegisterScene("A", [&](World& w, Scene& s, std::string&) {
        ++builtA;
        w.CreateGameObjectIn(s, "inA", true);
        return true;
    });
    world.sceneManager().RegisterScene("B", [&](World& w, Scene& s, std::string&) {
        ++builtB;
        w.CreateGameObjectIn(s, "inB", true);
        return true;
    });
    GameObject* host = world.CreateGameObject("host");
    auto* first = host->AddComponent<LoadsFromUpdate>();
    first->scene = "A";
    // Added second with the same execution order, so its request for B comes after the one for A
    // in the same frame.
    auto* second = host->AddComponent<LoadsFromUpdate>();
    second->scene = "B";
    world.Step(0.1f);
    // The callers ran to the end of the frame; only the last single load was made.
    EXPECT_EQ(builtA, 0);
    // A request that is overtaken never has its builder called, so it leaves no half-made scene
    // behind.
    EXPECT_EQ(builtB, 1);
    EXPECT_EQ(world.sceneManager().GetActiveScene()->name(), "B");
    EXPECT_EQ(world.sceneManager().sceneCount(), 1);
}

TEST(Scenes, AnAsyncLoadNamesTheSceneItMadeAmongScenesOfTheSameName) {
    World world;
    world.sceneManager().RegisterScene("Game", [](World& w, Scene& s, std::string&) {
        w.CreateGameObjectIn(s, "inGame", true);
        return true;
    });
    ASSERT_TRUE(world.sceneManager().LoadScene("Game"));
    Scene* old = world.sceneManager().GetActiveScene();
    auto op = world.sceneManager().LoadSceneAsync("Game", LoadSceneMode::Additive);
    // 0 stands for "no scene"; the handle is filled in only when the load has completed.
    EXPECT_EQ(op->sceneHandle(), 0);
    world.Step(0.1f);
    ASSERT_TRUE(op->succeeded());
    // Both scenes are called "Game", so the handle is the way to reach the new one.
    Scene* made = world.sceneManager().GetSceneByHandle(op->sceneHandle());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, old);
    EXPECT_EQ(made->name(), "Game");
    EXPECT_EQ(world.sceneManager().GetSceneByName("Game"), old);  // the name finds the older one

    // An unregistered name still gives back an operation. The failure shows only after the next
    // frame, through succeeded(), and the handle stays 0.
    auto missing = world.sceneManager().LoadSceneAsync("Nowhere", LoadSceneMode::Additive);
    world.Step(0.1f);
    EXPECT_FALSE(missing->succeeded());
    EXPECT_EQ(missing->sceneHandle(), 0);
}
