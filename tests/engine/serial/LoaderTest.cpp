/*
 * Loads scenes, templates and data assets from JSON content and checks the objects, links and
 * messages that result. The fixture scene covers placements, overrides and references by id. A
 * table of broken files, each written into scratch content, must give one error naming file and
 * line and leave the loaded scene alone. The last tests use components whose Awake looks up or
 * destroys other objects of the scene being loaded. The order of calls matters: make a world on a
 * content root, register extra component types, call UseContentScenes, then LoadScene.
 */
#include <gtest/gtest.h>

#include "SerialFixture.h"
#include "engine/core/Log.h"
#include "engine/serial/Assets.h"
#include "engine/serial/ContentScenes.h"
#include "engine/serial/Resources.h"
#include "engine/serial/Template.h"

using namespace engine;
using namespace serialtest;

namespace {

// Children are taken by position, and nothing here checks that i is in range, so the caller has to
// know that the child exists.
GameObject* Child(GameObject& go, int i) {
    return &go.transform().GetChild(i)->gameObject();
}

// Compares the object's name, not its id in the content file, so a renamed placement is found by
// its new name. The first match wins, and null means that there is none.
GameObject* Root(Scene& scene, const std::string& name) {
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (go->name() == name) return go;
    }
    return nullptr;
}

}  // namespace

TEST(ContentLoader, FixtureSceneBuildsTemplatesOverridesAndReferences) {
    auto world = MakeWorld(FixtureRoot());
    UseContentScenes(*world);
    ASSERT_TRUE(world->sceneManager().LoadScene("Fixture"));
    Scene& scene = *world->sceneManager().GetActiveScene();
    ASSERT_EQ(scene.name(), "Fixture");

    GameObject* house = Root(scene, "House");
    GameObject* guardA = Root(scene, "Guard A");  // the placement renames the template's root
    // This placement keeps the name of the template's root. The lookup stays clear because the
    // other guards of the scene were given names of their own.
    GameObject* guardB = Root(scene, "Guard");
    GameObject* lamp = Root(scene, "Lamp");
    // The lines below dereference all four, so a missing one has to end the test here.
    ASSERT_TRUE(house && guardA && guardB && lamp);
    EXPECT_EQ(house->layer(), 9);
    EXPECT_EQ(house->tag(), "Building");
    // The angle is read back out of a rotation, which costs a little precision, hence the
    // tolerance.
    EXPECT_NEAR(house->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_FLOAT_EQ(house->transform().localScale().x, 2);
    EXPECT_FLOAT_EQ(guardA->transform().position().x, 1);
    EXPECT_FLOAT_EQ(guardB->transform().position().x, -1);

    // Overrides reach the placed root's component and a child's active flag; other fields stay.
    auto* moverA = guardA->GetComponent<Mover>();
    auto* moverB = guardB->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(moverA->speed, 5);
    EXPECT_FLOAT_EQ(moverA->settings.radius, 3);
    EXPECT_FALSE(moverA->settings.loud);  // an overridden record is replaced whole
    // Guard B shows what the template itself says, so the false on guard A comes from its override
    // and not from the template.
    EXPECT_TRUE(moverB->settings.loud);
    EXPECT_FLOAT_EQ(moverB->speed, 1);
    EXPECT_FLOAT_EQ(moverB->settings.radius, 1);
    GameObject* eyeA = Child(*guardA, 0);
    GameObject* eyeB = Child(*guardB, 0);
    EXPECT_FALSE(eyeA->activeSelf());
    EXPECT_TRUE(eyeB->activeSelf());

    // A template's references stay inside each copy.
    EXPECT_EQ(moverA->target.get(), eyeA);
    EXPECT_EQ(moverB->target.get(), eyeB);
    EXPECT_EQ(eyeB->GetComponent<Mover>()->partner.get(), moverB);

    // The scene reaches into placed templates by "<placement>/<id>", and ahead of definition.
    auto* door = Child(*house, 0)->GetComponent<Mover>();
    EXPECT_EQ(door->target.get(), lamp);
    // The link names an object inside a placed template, and its type decides what arrives: the
    // Mover on guard A here, the object itself for target.
    EXPECT_EQ(door->partner.get(), moverA);
    EXPECT_EQ(door->gait, Gait::Run);
    auto* lampMover = lamp->GetComponent<Mover>();
    EXPECT_FALSE(lampMover->enabled());
    // A link may lead to an inactive object: guard A's eye was switched off by an override and is
    // still found.
    EXPECT_EQ(lampMover->anchor.get(), &eyeA->transform());
    ASSERT_EQ(lampMover->waypoints.size(), 3u);
    EXPECT_EQ(lampMover->waypoints[0].get(), &eyeB->transform());
    EXPECT_EQ(lampMover->waypoints[1].get(), &house->transform());
    // An empty entry keeps its place in the list, so the size stays 3 and the other entries keep
    // their index.
    EXPECT_EQ(lampMover->waypoints[2].get(), nullptr);
    EXPECT_EQ(lampMover->points[1], Vector3(4, 5, 6));
    // An alpha of 128 out of 255 is about 0.502, not exactly one half.
    EXPECT_NEAR(lampMover->tint.a, 128.f / 255.f, 1e-6);

    // A template whose root places another template: the outer file still wins.
    GameObject* guardC = Root(scene, "Guard C");
    ASSERT_TRUE(guardC);
    // The plain template has speed 1, as guard B shows, so 9 has to come from a file further out.
    EXPECT_FLOAT_EQ(guardC->GetComponent<Mover>()->speed, 9);
    EXPECT_FLOAT_EQ(guardC->transform().position().z, -3);
    EXPECT_EQ(Child(*guardC, 0)->name(), "Eye C");
    // The eye was renamed and the template's link still finds it, because links go by id and not
    // by name.
    EXPECT_EQ(guardC->GetComponent<Mover>()->target.get(), Child(*guardC, 0));
    // A field that names a template holds the same object that Resources::Load returns, so both go
    // through one store in the world.
    EXPECT_EQ(lampMover->spawn, Resources::Load(*world, "Prefabs/Guard"));
    // Naming a template in a field places nothing, so it can't nest without end. A template that
    // places itself is an error, as the cases below show.
    EXPECT_EQ(eyeB->GetComponent<Mover>()->spawn, lampMover->spawn);  // a template may name itself

    // Creation ran once everything was in place; the inactive eye has not been created yet.
    EXPECT_TRUE(moverA->awoke);
    // 5 is the overridden speed and not the template's 1, so overrides are applied before Awake
    // runs.
    EXPECT_FLOAT_EQ(moverA->speedAtAwake, 5);
    EXPECT_TRUE(moverA->targetAtAwake);
    EXPECT_TRUE(door->partnerAtAwake);
    EXPECT_FALSE(eyeA->GetComponent<Mover>()->awoke);

    // One data asset, shared by every component that names it, loaded once per world.
    ASSERT_TRUE(moverA->tuning);
    EXPECT_FLOAT_EQ(moverA->tuning->hearing, 2.5f);
    EXPECT_EQ(moverA->tuning.get(), moverB->tuning.get());
    EXPECT_EQ(moverA->tuning.get(), lampMover->tuning.get());
    // Asking for the path directly gives the very object the components hold, so the comparison is
    // by address.
    EXPECT_EQ(world->Get<Assets>().Load<Tuning>("assets/Tuning.json").get(), moverA->tuning.get());
    auto other = MakeWorld(FixtureRoot());
    // The first world still holds its copy while this one loads, so a different address really
    // means a second object and not reused memory.
    EXPECT_NE(other->Get<Assets>().Load<Tuning>("assets/Tuning.json").get(), moverA->tuning.get());
}

// Each problem names its file and line; the loaded scene stays as it was.
TEST(ContentLoader, ErrorsNameFileAndLine) {
    // One broken file with the message it must cause. The text is written out as it stands, so
    // each line break in it shifts the line the error names.
    struct Case {
        const char* what;
        std::string file;  // written into a scratch copy of the fixture content
        std::string text;
        std::string expected;  // the whole "file:line: message" or its start
    };
    const std::string objs = "{\"objects\": [\n";
    // Some cases need a second look. 3000000000 is a whole number but doesn't fit a signed 32-bit
    // field, whose largest value is 2147483647. The 300 open brackets are never closed, and the
    // depth limit has to speak up before the missing ends do. With both speed and count wrong,
    // only the earlier one is reported. The template's id 'eye' isn't known by that name in the
    // scene. Mover#1 fails on an eye that does have a Mover, so the numbers count from 0.
    const std::vector<Case> cases = {
        {"unknown component type", "scenes/Bad.json",
         objs + "{\"id\": \"a\",\n \"components\": [{\"type\": \"Nope\"}]}\n]}",
         "scenes/Bad.json:3: unknown component type 'Nope'"},
        {"unknown field", "scenes/Bad.json",
         objs + "{\"id\": \"a\", \"components\": [{\"type\": \"Mover\", \"fields\": {\n\"speed\": "
                "1,\n\"sped\": 2}}]}]}",
         "scenes/Bad.json:4: Mover.sped: unknown field"},
        {"wrong kind", "scenes/Bad.json",
         objs + "{\"id\": \"a\", \"components\": [{\"type\": \"Mover\", \"fields\": {\n\"speed\": "
                "\"fast\"}}]}]}",
         "scenes/Bad.json:3: Mover.speed: expected a number, got \"fast\""},
        {"wrong kind in a list", "scenes/Bad.json",
         objs + "{\"id\": \"a\", \"components\": [{\"type\": \"Mover\", \"fields\": {\"points\": [\n[1, 2, "
                "3],\n[1, 2]\n]}}]}]}",
         "scenes/Bad.json:4: Mover.points[1]: expected a vector [x, y, z], got [1,2]"},
        {"first problem in file order", "scenes/Bad.json",
         objs + "{\"id\": \"a\", \"components\": [{\"type\": \"Mover\", \"fields\": {\n\"speed\": "
                "\"fast\",\n\"count\": 1.5}}]}]}",
         "scenes/Bad.json:3: Mover.speed: expected a number"},
        {"whole number out of range", "scenes/Bad.json",
         objs + "{\"id\": \"a\", \"components\": [{\"type\": \"Mover\", \"fields\": {\n\"count\": "
                "3000000000}}]}]}",
         "scenes/Bad.json:3: Mover.count: expected a whole number, got 3000000000"},
        {"nesting too deep", "scenes/Bad.json", objs + std::string(300, '['),
         "scenes/Bad.json:2: values nest deeper than"},
        {"unknown enumeration name", "scenes/Bad.json",
         objs + "{\"id\": \"a\", \"components\": [{\"type\": \"Mover\", \"fields\": {\n\"gait\": "
                "\"Crawl\"}}]}]}",
         "scenes/Bad.json:3: Mover.gait: expected one of Walk, Run; got \"Crawl\""},
        {"missing id", "scenes/Bad.json", objs + "{\"id\": \"a\"},\n{\"name\": \"b\"}]}",
         "scenes/Bad.json:3: object has no \"id\""},
        {"unknown id", "scenes/Bad.json",
         objs + "{\"id\": \"a\", \"components\": [{\"type\": \"Mover\", \"fields\": {\n\"target\": "
                "\"ghost\"}}]}]}",
         "scenes/Bad.json:3: Mover.target: no object with id 'ghost'"},
        {"template-internal id is not the scene's", "scenes/Bad.json",
         objs + "{\"id\": \"g\", \"template\": \"Prefabs/Guard\"},\n{\"id\": \"a\", \"components\": "
                "[{\"type\": \"Mover\", "
                "\"fields\": {\n\"target\": \"eye\"}}]}]}",
         "scenes/Bad.json:4: Mover.target: no object with id 'eye'"},
        {"reference without the component", "scenes/Bad.json",
         objs + "{\"id\": \"a\"},\n{\"id\": \"b\", \"components\": [{\"type\": \"Mover\", \"fields\": "
                "{\n\"partner\": \"a\"}}]}]}",
         "scenes/Bad.json:4: Mover.partner: object 'a' has no component of the field's type"},
        {"duplicate id", "scenes/Bad.json", objs + "{\"id\": \"a\"},\n{\"id\": \"a\"}]}",
         "scenes/Bad.json:3: the id 'a' is used twice"},
        {"unknown layer", "scenes/Bad.json", objs + "{\"id\": \"a\",\n\"layer\": \"Basement\"}]}",
         "scenes/Bad.json:3: unknown layer \"Basement\""},
        {"invalid JSON", "scenes/Bad.json", objs + "{\"id\": \"a\",\n}]}", "scenes/Bad.json:3: invalid JSON"},
        {"key given twice", "scenes/Bad.json",
         objs + "{\"id\": \"a\",\n\"active\": true,\n\"active\": false}]}",
         "scenes/Bad.json:4: key \"active\" appears twice in one object"},
        {"key given twice in a template", "Resources/Prefabs/Broken.json",
         "{\"id\": \"r\", \"components\": [{\"type\": \"Mover\", \"fields\": {\"speed\": 1,\n\"speed\": "
         "2}}]}",
         "Resources/Prefabs/Broken.json:2: key \"speed\" appears twice in one object"},
        {"bad asset path", "scenes/Bad.json",
         objs + "{\"id\": \"a\", \"components\": [{\"type\": \"Mover\", \"fields\": {\n\"tuning\": "
                "\"../secret.json\"}}]}]}",
         "scenes/Bad.json:3: Mover.tuning: bad resource path '../secret.json'"},
        {"absolute asset path", "scenes/Bad.json",
         objs + "{\"id\": \"a\", \"components\": [{\"type\": \"Mover\", \"fields\": {\n\"tuning\": "
                "\"/etc/passwd\"}}]}]}",
         "scenes/Bad.json:3: Mover.tuning: bad resource path '/etc/passwd': absolute paths are not allowed"},
        {"missing asset", "scenes/Bad.json",
         objs + "{\"id\": \"a\", \"components\": [{\"type\": \"Mover\", \"fields\": {\n\"tuning\": "
                "\"assets/None.json\"}}]}]}",
         "scenes/Bad.json:3: Mover.tuning: asset 'assets/None.json': cannot open"},
        {"bad template path", "scenes/Bad.json",
         objs + "{\"id\": \"a\",\n\"template\": \"../scenes/Fixture\"}]}",
         "scenes/Bad.json:3: bad resource path '../scenes/Fixture'"},
        {"missing template", "scenes/Bad.json", objs + "{\"id\": \"a\",\n\"template\": \"Prefabs/None\"}]}",
         "scenes/Bad.json:3: no template 'Prefabs/None'"},
        {"override of an object the template lacks", "scenes/Bad.json",
         objs + "{\"id\": \"g\", \"template\": \"Prefabs/Guard\", \"overrides\": {\n\"nose\": {\"active\": "
                "false}}}]}",
         "scenes/Bad.json:3: the template 'Prefabs/Guard' has no object with id 'nose'"},
        {"override of a component the object lacks", "scenes/Bad.json",
         objs +
             "{\"id\": \"g\", \"template\": \"Prefabs/Guard\", \"overrides\": {\"eye\": {\"components\": {\n"
             "\"Mover#1\": {}}}}}]}",
         "scenes/Bad.json:3: the object has no component Mover#1 to override"},
        {"error inside a template", "Resources/Prefabs/Broken.json",
         "{\"id\": \"r\",\n\"children\": [{\"id\": \"c\", \"components\": [{\"type\": \"Mover\", \"fields\": "
         "{\n\"count\": "
         "1.5}}]}]}",
         "Resources/Prefabs/Broken.json:3: Mover.count: expected a whole number, got 1.5"},
        {"template that places itself", "Resources/Prefabs/Broken.json",
         "{\"id\": \"r\", \"children\": [\n{\"id\": \"again\", \"template\": \"Prefabs/Broken\"}]}",
         "Resources/Prefabs/Broken.json:2: the template 'Prefabs/Broken' places itself"},
        {"error inside a data asset", "assets/Bad.json", "{\"hearing\": 1,\n\"name\": 7}",
         "assets/Bad.json:2: name: expected a text, got 7"},
    };
    // Each case gets its own content folder and world, so no file, template or asset left from the
    // case before can hide an error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchContent content;
        content.Write(c.file, c.text);
        // Templates and assets are reached from a scene, as content reaches them.
        if (c.file.starts_with("Resources/"))
            content.Write("scenes/Bad.json",
                          "{\"objects\": [{\"id\": \"t\", \"template\": \"Prefabs/Broken\"}]}");
        // An asset is loaded only when something names it, so this scene's Mover points its tuning
        // at the broken file.
        if (c.file.starts_with("assets/"))
            content.Write("scenes/Bad.json",
                          "{\"objects\": [{\"id\": \"a\", \"components\": [{\"type\": \"Mover\", \"fields\": "
                          "{\"tuning\": \"assets/Bad.json\"}}]}]}");
        auto world = MakeWorld(content.root());
        // A world has an active scene even before any content is loaded.
        ASSERT_TRUE(world->sceneManager().GetActiveScene());
        UseContentScenes(*world);
        // A good scene goes in first, so that the failing load has something to leave untouched.
        ASSERT_TRUE(world->sceneManager().LoadScene("Fixture"));
        const size_t objects = world->sceneManager().GetActiveScene()->objects().size();

        // Set up after the good load, so that the sink holds just the lines of the failing one.
        log::CaptureSink sink;
        EXPECT_FALSE(world->sceneManager().LoadScene("Bad"));
        // A load stops with one message however many problems the file has. The assertion also
        // guards the access to the first line below.
        ASSERT_EQ(sink.lines().size(), 1u);
        const std::string& line = sink.lines()[0].text;
        // The expected text has to follow directly after the scene's name. A fault in a template
        // or asset is thus reported with that file's own name and line, not those of the scene
        // that led to it.
        EXPECT_NE(line.find("Scene 'Bad' couldn't be loaded: " + c.expected), std::string::npos) << line;
        EXPECT_EQ(world->sceneManager().GetActiveScene()->name(), "Fixture");
        EXPECT_EQ(world->sceneManager().GetActiveScene()->objects().size(), objects);
        // The unfinished scene must not stay loaded beside the old one.
        EXPECT_EQ(world->sceneManager().sceneCount(), 1);
    }
}

TEST(ContentLoader, PathsStayInsideTheContentRoot) {
    ScratchContent content;
    // The link makes a path that looks proper as text, without any "..", and still ends outside
    // the folder. Only following the link can show that.
    std::filesystem::create_symlink("/etc", std::filesystem::path(content.root()) / "assets" / "outside");
    auto world = MakeWorld(content.root());
    UseContentScenes(*world);
    log::CaptureSink sink;
    // Paths are refused for their form, even where they would end at a real file:
    // "Prefabs/../Prefabs/Guard" would lead back to a template that exists.
    for (const char* path :
         {"../Resources/Prefabs/Guard", "/tmp/x", "Prefabs/../Prefabs/Guard", "Prefabs//Guard", ""}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Resources::Load(*world, path), nullptr);
    }
    // Assets follow the same rules as templates. Besides "..", the list tries the link made above,
    // a drive letter with a backslash, and a leading "./" before a file that does exist.
    for (const char* path :
         {"assets/../assets/Tuning.json", "assets/outside/passwd", "C:\\x.json", "./assets/Tuning.json"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(world->Get<Assets>().Load<Tuning>(path), nullptr);
    }
    EXPECT_FALSE(world->sceneManager().LoadScene("../scenes/Fixture"));
    // Five template paths and four asset paths make nine. The scene name is refused with a wording
    // of its own and doesn't add to the count.
    EXPECT_EQ(sink.Count("bad resource path"), 9) << sink.lines().back().text;
    EXPECT_TRUE(sink.Contains("the path leads out of the content folder"));
    EXPECT_TRUE(sink.Contains("Scene '../scenes/Fixture' couldn't be loaded: bad scene name"));
    // The same template by a proper path loads, once.
    auto guard = Resources::Load(*world, "Prefabs/Guard");
    ASSERT_TRUE(guard);
    // The second call returns the same object, not an equal copy.
    EXPECT_EQ(Resources::Load(*world, "Prefabs/Guard"), guard);
}

namespace {
// Creation of one scene object may look up any other object of the same scene.
struct Seeker : Component {
    // The name that content writes as the component's "type".
    static constexpr const char* TypeName = "Seeker";
    bool foundLater = false;
    void Awake() override {
        // Needs both lookups to succeed, by name and by component type, so it turns true only if
        // the later object already has its Mover.
        foundLater = world().Find("Later") != nullptr && world().FindObjectOfType<Mover>();
    }
};
}  // namespace

TEST(ContentLoader, CreationSeesEveryObjectOfTheScene) {
    ScratchContent content;
    // The seeker stands first in the file. If objects were woken one by one while the scene is
    // built, its Awake would run before "Later" existed.
    content.Write("scenes/Seek.json",
                  R"({"objects": [{"id": "s", "components": [{"type": "Seeker"}]},
                                  {"id": "l", "name": "Later", "components": [{"type": "Mover"}]}]})");
    auto world = MakeWorld(content.root());
    // Has to come before LoadScene, which refuses component types it doesn't know. The registry is
    // one shared instance, not part of the world.
    ComponentRegistry::Instance().Register<Seeker>();
    UseContentScenes(*world);
    ASSERT_TRUE(world->sceneManager().LoadScene("Seek"));
    EXPECT_TRUE(world->FindObjectOfType<Seeker>()->foundLater);
}

namespace {
// Destroys another object of its scene while that scene's creation is still under way, so the
// loader can't count on every object it built lasting until all have been woken.
struct Remover : Component {
    static constexpr const char* TypeName = "Remover";
    void Awake() override {
        if (GameObject* later = world().Find("Later")) world().Destroy(later);
    }
};
}  // namespace

TEST(ContentLoader, CreationMayDestroyAnotherObjectOfTheScene) {
    ScratchContent content;
    // "Later" follows the remover in the file and has a child with a Mover of its own, so the
    // removal has to take a whole subtree that comes later in the order.
    content.Write("scenes/Remove.json",
                  R"({"objects": [{"id": "r", "components": [{"type": "Remover"}]},
                                  {"id": "l", "name": "Later", "components": [{"type": "Mover"}],
                                   "children": [{"id": "c", "components": [{"type": "Mover"}]}]}]})");
    auto world = MakeWorld(content.root());
    ComponentRegistry::Instance().Register<Remover>();
    UseContentScenes(*world);
    ASSERT_TRUE(world->sceneManager().LoadScene("Remove"));
    // Lets the destruction asked for in Awake finish before the checks.
    world->Step(1.f / 60);
    EXPECT_EQ(world->Find("Later"), nullptr);
    // Both "Later" and its child carried a Mover, so finding none shows that the child went along
    // with its parent.
    EXPECT_EQ(world->FindObjectOfType<Mover>(), nullptr);
    // Only the remover's own object is left: the scene's list must not keep entries for the
    // destroyed ones.
    EXPECT_EQ(world->sceneManager().GetActiveScene()->objects().size(), 1u);
}
